// The sidecar's text checks: the core's UTF-8 helpers under the names the sidecar code uses, and
// the token rule for manifest names and key ids, which only the sidecar has.
#include "backend_support/text_util.hpp"

namespace kovra::sidecar {

bool is_token_text(std::string_view text) {
  for (char c : text) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace kovra::sidecar
