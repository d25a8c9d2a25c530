/*
 * Makes a uniquely named folder on construction, fills it on request and deletes the whole tree on
 * destruction. Scene and template writers wrap the caller's JSON and pass it to the general write,
 * which creates missing parent folders, so subfolders need no preparation.
 */
#include "support/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir(std::string_view label) {
  // Shared by all objects in the process and atomic, so threads making folders at once draw
  // different numbers.
  static std::atomic<unsigned> made{0};
  std::random_device rd;
  for (int attempt = 0;; ++attempt) {
    dir_ = fs::temp_directory_path() / ("skokan-" + std::string(label) + "-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(made++) + "-" + std::to_string(rd()));
    // create_directory says false for a folder that was there: take a new name then.
    if (fs::create_directory(dir_)) return;
    // Attempts count from 0, so the throw comes after the 102nd name already taken.
    if (attempt > 100)
      throw std::runtime_error("no temporary folder could be made under " + fs::temp_directory_path().string());
  }
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure without throwing; an exception leaving a
  // destructor would end the test program.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void TempDir::write(const fs::path& relative, std::string_view text) const {
  const fs::path file = dir_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

fs::path TempDir::makeDir(const fs::path& relative) const {
  fs::create_directories(dir_ / relative);
  return dir_ / relative;
}

TempAssetsDir::TempAssetsDir(std::string_view label) : TempDir(label) {
  for (const char* sub : {"scenes", "templates", "sounds"}) makeDir(sub);
}

void TempAssetsDir::copyGameProject() const {
  // Replaces a project.json the test wrote earlier.
  fs::copy_file(fs::path(SKOKAN_ASSETS_DIR) / "project.json", dir() / "project.json",
                fs::copy_options::overwrite_existing);
}

void TempAssetsDir::scene(const std::string& name, std::string_view entitiesJson) const {
  // The text is spliced in unparsed: "[]" gives {"format": 1, "entities": []}.
  write("scenes/" + name + ".json", R"({"format": 1, "entities": )" + std::string(entitiesJson) + "}");
}

void TempAssetsDir::templ(const std::string& name, std::string_view entityJson) const {
  write("templates/" + name + ".json", R"({"format": 1, "entity": )" + std::string(entityJson) + "}");
}

}  // namespace testsupport
