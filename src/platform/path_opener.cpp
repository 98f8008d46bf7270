// Showing a folder or a file of the user's in the desktop's file manager, and the check that a
// resolved path lies inside a resolved folder.
#include "platform/path_opener.hpp"

#include <dbus/dbus.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/process_launch.hpp"

namespace kovra::platform {
namespace fs = std::filesystem;

namespace {

// The file manager's own request to show items takes the time of a bus activation at most.
constexpr int kShowItemsTimeoutMs = 3000;

struct ConnectionCloser {
  void operator()(DBusConnection* c) const {
    dbus_connection_close(c);
    dbus_connection_unref(c);
  }
};
struct MessageUnref {
  void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// Asks the session's file manager (org.freedesktop.FileManager1) to show the item. False when
// there is no session bus, no such service, or it refused.
bool file_manager_show_item(const fs::path& file) {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || *address == '\0') return false;
  DBusError err;
  dbus_error_init(&err);
  // A private connection of our own: no other code shares its state or its thread.
  Connection conn(dbus_connection_open_private(address, &err));
  if (!conn || !dbus_bus_register(conn.get(), &err)) {
    dbus_error_free(&err);
    return false;
  }
  Message call(dbus_message_new_method_call("org.freedesktop.FileManager1",
                                            "/org/freedesktop/FileManager1",
                                            "org.freedesktop.FileManager1", "ShowItems"));
  if (!call) return false;
  const std::string uri = file_uri(file);
  const char* uri_text = uri.c_str();
  const char* startup_id = "";
  DBusMessageIter args;
  DBusMessageIter list;
  dbus_message_iter_init_append(call.get(), &args);
  if (!dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING_AS_STRING,
                                        &list) ||
      !dbus_message_iter_append_basic(&list, DBUS_TYPE_STRING, &uri_text) ||
      !dbus_message_iter_close_container(&args, &list) ||
      !dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &startup_id))
    return false;
  Message reply(
      dbus_connection_send_with_reply_and_block(conn.get(), call.get(), kShowItemsTimeoutMs, &err));
  const bool ok = reply != nullptr && !dbus_error_is_set(&err);
  dbus_error_free(&err);
  return ok;
}

class DesktopLauncher : public PathLauncher {
 public:
  Result<void> open_folder(const fs::path& folder) override {
    return launch_detached("xdg-open", {folder.string()});
  }
  Result<void> show_file(const fs::path& file) override {
    if (file_manager_show_item(file)) return {};
    return launch_detached("xdg-open", {file.parent_path().string()});
  }
};

std::mutex launcher_mu;
std::shared_ptr<PathLauncher> launcher_override;

}  // namespace

std::shared_ptr<PathLauncher> path_launcher() {
  static const auto desktop = std::make_shared<DesktopLauncher>();
  std::lock_guard lock(launcher_mu);
  return launcher_override ? launcher_override : desktop;
}

void set_path_launcher(std::shared_ptr<PathLauncher> launcher) {
  std::lock_guard lock(launcher_mu);
  launcher_override = std::move(launcher);
}

bool path_is_within(const fs::path& root, const fs::path& target) {
  auto r = root.begin();
  auto t = target.begin();
  for (; r != root.end(); ++r, ++t) {
    // A trailing separator of the root adds an empty last component; it matches anything.
    if (r->empty() && std::next(r) == root.end()) return true;
    if (t == target.end() || *r != *t) return false;
  }
  return true;
}

std::string file_uri(const fs::path& absolute) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (const unsigned char c : absolute.string()) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace kovra::platform
