// The user's data key in the Secret Service (libsecret), used only when a service already runs on
// the session bus and its default collection is unlocked.
#include "platform/secret_service_key.hpp"

#include <cstdlib>
#include <cstring>

#if defined(KOVRA_HAVE_LIBSECRET)
#include <dbus/dbus.h>
#include <libsecret/secret.h>
#endif

namespace kovra::platform {

#if defined(KOVRA_HAVE_LIBSECRET)
namespace {

constexpr std::size_t kKeyBytes = 32;

// Reading and writing both go through this schema. With SECRET_SCHEMA_NONE its name is matched as
// well as the attribute, so changing either would leave keys already stored unfindable. It is
// static because callers get a pointer to it.
const SecretSchema* key_schema() {
  static const SecretSchema schema = {
      "app.kovra.LocalDataKey",
      SECRET_SCHEMA_NONE,
      {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

// The caller owns the table and must unref it; the closing nullptr ends the variadic list.
GHashTable* key_attributes() {
  return secret_attributes_build(key_schema(), "purpose", "local-data-key", nullptr);
}

// Null when the service cannot be reached; the error's text is dropped, as callers only need to
// know that they must do without it. A service returned is the caller's to unref.
SecretService* open_service() {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (error != nullptr) g_error_free(error);
  return service;
}

}  // namespace

bool secret_service_running() {
  // Only the exact value "off" turns the service away; "OFF" or "0" does not.
  const char* off = std::getenv("KOVRA_SECRET_SERVICE");
  if (off != nullptr && std::strcmp(off, "off") == 0) return false;
  // Without an address libdbus would try to launch a bus; none is wanted here.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || *address == '\0') return false;
  DBusError err;
  dbus_error_init(&err);
  DBusConnection* conn = dbus_bus_get_private(DBUS_BUS_SESSION, &err);
  if (conn == nullptr) {
    dbus_error_free(&err);
    return false;
  }
  // Asking for the name's owner does not start the service, and a failed query counts as no owner.
  const bool owned = dbus_bus_name_has_owner(conn, "org.freedesktop.secrets", &err) != 0;
  dbus_error_free(&err);
  // A private connection must be closed before its last reference is dropped.
  dbus_connection_close(conn);
  dbus_connection_unref(conn);
  return owned;
}

// No service, a failed search and no fitting item all come back as nothing, on which `user_key`
// turns to the key file.
std::optional<std::vector<std::uint8_t>> secret_service_read_key() {
  SecretService* service = open_service();
  if (service == nullptr) return std::nullopt;
  GHashTable* attrs = key_attributes();
  GError* error = nullptr;
  // Only items already unlocked are searched: SECRET_SEARCH_UNLOCK could prompt.
  GList* items = secret_service_search_sync(
      service, key_schema(), attrs,
      static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr,
      &error);
  g_hash_table_unref(attrs);
  if (error != nullptr) g_error_free(error);
  std::optional<std::vector<std::uint8_t>> out;
  for (GList* it = items; it != nullptr && !out; it = it->next) {
    auto* item = static_cast<SecretItem*>(it->data);
    SecretValue* value = secret_item_get_secret(item);
    // An item that is still locked has no secret loaded, so it is passed over.
    if (value == nullptr) continue;
    gsize length = 0;
    const gchar* data = secret_value_get(value, &length);
    // An item of another length is skipped and the search goes on, so a 31-byte secret does not
    // hide a 32-byte one after it.
    if (data != nullptr && length == kKeyBytes) {
      const auto* p = reinterpret_cast<const std::uint8_t*>(data);
      // Copied here because `data` belongs to `value`, which is released just below.
      out.emplace(p, p + length);
    }
    secret_value_unref(value);
  }
  g_list_free_full(items, g_object_unref);
  g_object_unref(service);
  return out;
}

// True only once the key is stored. On false `user_key` drops this key and has `new_key_file` make
// or find another.
bool secret_service_write_key(const std::vector<std::uint8_t>& key) {
  SecretService* service = open_service();
  if (service == nullptr) return false;
  GError* error = nullptr;
  // A missing default collection would be created, a locked one unlocked, both by a prompt.
  SecretCollection* collection = secret_collection_for_alias_sync(
      service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
  if (error != nullptr) g_error_free(error);
  bool stored = false;
  if (collection != nullptr && !secret_collection_get_locked(collection)) {
    SecretValue* value =
        secret_value_new(reinterpret_cast<const gchar*>(key.data()),
                         static_cast<gssize>(key.size()), "application/octet-stream");
    GHashTable* attrs = key_attributes();
    // The earlier error may have been freed above, and GLib expects a null pointer to report into.
    error = nullptr;
    stored = secret_service_store_sync(service, key_schema(), attrs, SECRET_COLLECTION_DEFAULT,
                                       "Kovra local data key", value, nullptr, &error) != FALSE;
    if (error != nullptr) g_error_free(error);
    g_hash_table_unref(attrs);
    secret_value_unref(value);
  }
  if (collection != nullptr) g_object_unref(collection);
  g_object_unref(service);
  return stored;
}

#else

// Built without libsecret, these answers send `user_key` straight to the key file.
bool secret_service_running() { return false; }
std::optional<std::vector<std::uint8_t>> secret_service_read_key() { return std::nullopt; }
bool secret_service_write_key(const std::vector<std::uint8_t>&) { return false; }

#endif

}  // namespace kovra::platform
