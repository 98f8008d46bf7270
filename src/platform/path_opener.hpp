// Showing a folder or a file of the user's in the desktop's file manager, and the check that a
// resolved path lies inside a resolved folder. Tests put a launcher of their own in place.
#pragma once

#include <filesystem>
#include <memory>

#include "app/result.hpp"

namespace kovra::platform {

// Hands a path to the desktop without waiting for the program that shows it.
class PathLauncher {
 public:
  virtual ~PathLauncher() = default;
  // Opens the folder itself.
  virtual Result<void> open_folder(const std::filesystem::path& folder) = 0;
  // Shows the file selected in its folder (or at least opens that folder).
  virtual Result<void> show_file(const std::filesystem::path& file) = 0;
};

// The launcher in use: the desktop's (the file manager's D-Bus interface, else xdg-open), unless
// one was set.
std::shared_ptr<PathLauncher> path_launcher();

// Puts `launcher` in place for the whole process; null restores the desktop's.
void set_path_launcher(std::shared_ptr<PathLauncher> launcher);

// Whether `target` is `root` or lies below it, both already resolved to canonical form; compared
// component by component, so "/w/ab" is not inside "/w/a".
bool path_is_within(const std::filesystem::path& root, const std::filesystem::path& target);

// "file:///a%20b/c" for an absolute path: every byte outside the unreserved set and "/" is
// percent-encoded.
std::string file_uri(const std::filesystem::path& absolute);

}  // namespace kovra::platform
