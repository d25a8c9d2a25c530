// Feeds arbitrary bytes to the reader of the map editor's XML files as a map, a tileset and a
// template. Whatever the bytes, each read gives a JSON document or a LoadError; it never crashes,
// and what it gives is a map, tileset or template object.
//
//   cmake --build build-fuzz --target fuzz_tiled_xml
//   build-fuzz/fuzz/fuzz_tiled_xml -dict=fuzz/scene.dict fuzz/corpus/play -max_total_time=300
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/tilemap/TiledXml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* root : {"map", "tileset", "template"}) {
    try {
      host::TiledPlaces places;
      const host::Json doc = host::tiledXmlToJson(text, root, "fuzz.xml", &places);
      if (!doc.is_object()) std::abort();
      (void)doc.dump();
      (void)host::withLine("object 1: fuzz", places);
    } catch (const host::LoadError&) {
    }
  }
  return 0;
}
