#pragma once
// A host fault: raised by using an empty reference or a lookup that found nothing.
// The host catches it around every hook call, logs it with the component, entity and hook,
// and goes on with the next tick.

#include <stdexcept>
#include <string>

namespace host {

class Fault : public std::runtime_error {
 public:
  explicit Fault(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] inline void fault(const std::string& what) { throw Fault(what); }

}  // namespace host
