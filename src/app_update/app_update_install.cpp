// Starting a downloaded update.
#include "app_update/app_update_install.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <kovra/files.hpp>

#include "app_update/app_update_download.hpp"
#include "app_update/app_update_files.hpp"
#include "backend_support/file_util.hpp"
#include "backend_support/text_util.hpp"
#include "component_update/trust_record.hpp"
#include "crypto/sha256.hpp"
#include "kovra/json_depth.hpp"
#include "platform/process_launch.hpp"

namespace kovra::commands {
namespace {

namespace fs = std::filesystem;
using sidecar::internal_error;
using sidecar::io_error;
using sidecar::trim_ws;

// Path-component prefix: `inner` lies in `folder` or is it.
bool lies_within(const fs::path& inner, const fs::path& folder) {
  // Compares whole components, not characters: "/data/updates-old/x.deb" is outside
  // "/data/updates", although the text begins the same way. Both paths should be canonical, since
  // ".." and links are not resolved here.
  auto i = inner.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++i) {
    if (f->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *f) return false;
  }
  return true;
}

}  // namespace

std::string installer_opener() {
  // An empty setting counts as unset.
  const char* v = std::getenv("KOVRA_UPDATE_OPENER");
  return (v != nullptr && *v != '\0') ? std::string(v) : std::string("xdg-open");
}

// Size and digest are taken from one open descriptor, so they describe the same file even if the
// name is changed meanwhile. The caller keeps the descriptor to compare the name against it later.
Result<sidecar::UniqueFd> verify_installer_before_launch(const fs::path& path, std::uint64_t size,
                                                         const std::string& expected_sha256) {
  sidecar::UniqueFd fd;
  struct stat st {};
  if (auto ec = sidecar::open_regular_file(path, fd, st)) {
    // A path that no longer names a regular file is reported as a change since the check; other
    // errors keep their own text.
    if (files::names_no_regular_file(*ec))
      return internal_error("安装包在启动前发生变化，请重新下载");
    return io_error(*ec);
  }
  if (static_cast<std::uint64_t>(st.st_size) != size)
    return internal_error("安装包在启动前发生变化，请重新下载");
  // Linux has no share mode that keeps other writers out; the package loses its write bits
  // before it is read, so our own later opens cannot change it, and the name is checked to
  // still lead to this very file right before the hand-over.
  if (::fchmod(fd.get(), S_IRUSR | S_IRGRP | S_IROTH) != 0) return io_error(sidecar::last_error());
  KOVRA_TRY(const std::string digest, sidecar::file_sha256_hex(fd.get()));
  if (!crypto::equals_ignore_ascii_case(digest, trim_ws(expected_sha256)))
    return internal_error("安装包在启动前 SHA256 校验失败，请重新下载");
  // Puts the offset at the start, as promised to the caller, wherever the hashing left it.
  if (::lseek(fd.get(), 0, SEEK_SET) < 0) return io_error(sidecar::last_error());
  return fd;
}

// Works from the receipt to the manifest, then to the file, and only then acts on the application.
// Nothing from the download is taken from memory: the version picks the receipt and the rest is
// read from disk. An error before stop_engine leaves the engine running.
Result<void> install_downloaded_update(const std::string& version, const InstallEffects& effects) {
  KOVRA_TRY(const fs::path located, updates_folder());
  std::error_code ec;
  fs::create_directories(located, ec);
  if (ec) return io_error(ec);
  // Resolved here, and the installer's path below, so that lies_within compares real locations.
  const fs::path folder = fs::canonical(located, ec);
  if (ec) return internal_error("无法解析更新目录: " + ec.message());
  if (trim_ws(version).empty()) return internal_error("缺少待安装版本号");

  const fs::path receipt_path = receipt_path_for_version(folder, version);
  struct stat rst {};
  if (::stat(receipt_path.c_str(), &rst) != 0)
    return internal_error("未找到已验证的更新安装包，请重新下载");
  // Accepts 1 to 65536 bytes, so an empty or oversized file is refused before it is read.
  if (!S_ISREG(rst.st_mode) || rst.st_size < 1 ||
      static_cast<std::uint64_t>(rst.st_size) > kMaxReceiptBytes)
    return internal_error("更新安装凭据大小异常，请重新下载");
  std::string text;
  // The limit is applied again while reading, because the file may have grown since the stat.
  if (auto e = sidecar::read_small_file(receipt_path, kMaxReceiptBytes, text)) {
    if (*e == std::errc::file_too_large) return internal_error("更新安装凭据大小异常，请重新下载");
    return internal_error("未找到已验证的更新安装包，请重新下载");
  }
  std::optional<UpdateReceipt> receipt;
  try {
    std::string why;
    if (auto parsed = compute::parse_bounded_json(text))
      receipt = read_update_receipt(*parsed, why);
  } catch (const nlohmann::json::exception&) {
  }
  // Broken JSON, a missing field and a wrong type all end here with the same message.
  if (!receipt) return internal_error("更新安装凭据已损坏，请重新下载");
  if (receipt->schema_version != 1) return internal_error("更新安装凭据版本无效，请重新下载");
  const auto& m = manifest_from_receipt(*receipt);
  if (trim_ws(m.version) != trim_ws(version)) return internal_error("更新安装凭据与请求版本不匹配");
  // Repeats the signature check on the fields read from disk, so an edited receipt does not pass
  // on its digests alone.
  KOVRA_TRY_VOID(validate_update_manifest(m));
  KOVRA_TRY_VOID(ensure_upgrade_version(m.version));
  // The name is derived from the version and not taken on trust, so an entry such as
  // "../other.deb" is refused before it becomes a path.
  if (receipt->installer_file != installer_file_name(m.version))
    return internal_error("更新安装凭据中的文件名无效，请重新下载");
  const auto sha = trim_ws(m.sha256);
  if (!crypto::equals_ignore_ascii_case(receipt->downloaded_sha256, sha))
    return internal_error("更新安装凭据中的校验值不一致，请重新下载");

  const fs::path installer = fs::canonical(folder / receipt->installer_file, ec);
  if (ec) return internal_error("无法解析安装包路径: " + ec.message());
  // canonical has followed links by now, so a link with the right name that leads out of the
  // folder is caught here.
  if (!lies_within(installer, folder)) return internal_error("安装包路径不在受信任的更新目录内");
  if (installer.extension() != "." + std::string(kInstallerExtension))
    return internal_error("只允许启动 " + std::string(kInstallerExtension) + " 安装包");
  struct stat ist {};
  if (::stat(installer.c_str(), &ist) != 0) return io_error(sidecar::last_error());
  const auto size = static_cast<std::uint64_t>(ist.st_size);
  if (size != receipt->downloaded_size)
    return internal_error("安装包大小与下载凭据不一致，请重新下载");
  if (m.size_bytes && *m.size_bytes != 0 && size != *m.size_bytes)
    return internal_error("安装包大小校验失败，请重新下载");
  KOVRA_TRY(const std::string digest, hash_file_sha256(installer));
  if (!crypto::equals_ignore_ascii_case(digest, sha) ||
      !crypto::equals_ignore_ascii_case(digest, receipt->downloaded_sha256))
    return internal_error("安装包 SHA256 校验失败，请重新下载");
  // Second hash, this time through a descriptor that stays open until the function returns. While
  // it is open the file's inode number cannot be given to another file, which makes the comparison
  // below meaningful.
  KOVRA_TRY(sidecar::UniqueFd held,
            verify_installer_before_launch(installer, size, std::string(sha)));

  emit_update_progress(effects.events, "installing", size, size, "正在启动安装程序");
  // Comes after the full verification, so a bad package does not stop the engine.
  if (effects.stop_engine) effects.stop_engine();
  // The name must still lead to the file that was verified through the held descriptor.
  struct stat now {
  }, held_st{};
  // Device and inode together identify a file, so a replacement under the same name shows up even
  // with equal size and contents.
  if (::fstat(held.get(), &held_st) != 0 || ::stat(installer.c_str(), &now) != 0 ||
      now.st_dev != held_st.st_dev || now.st_ino != held_st.st_ino)
    return internal_error("安装包在启动前发生变化，请重新下载");
  if (auto started = platform::launch_detached(installer_opener(), {installer.string()}); !started)
    return internal_error("启动安装程序失败: " + started.error().text);
  // Reached only when the opener was started; a failed launch keeps the application alive to show
  // the error.
  if (effects.exit_after_install) effects.exit_after_install();
  return {};
}

}  // namespace kovra::commands
