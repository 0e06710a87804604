#include "engine/resources/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Reason(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

std::string TemporaryPrefix(const std::string& fileName) { return "." + fileName + ".tmp-"; }

#ifdef __EMSCRIPTEN__
// Every write asks for the page's files to be synchronised to the browser's
// storage and gets a ticket; a write is stored once a synchronisation asked
// for at or after its ticket has succeeded (each one carries all files).
// That takes milliseconds, and a page closed or reloaded meanwhile would lose
// the write: the file's bytes also go to the page's local storage at once
// (synchronous), which the page copies back over the folder when it starts.
int32_t g_LastStoreTicket = 0;
// clang-format off
EM_JS(int, qr_store_files, (const char* path, const char* bytes, int size), {
  try {
    var text = "";
    for (var i = 0; i < size; i += 8192)
      text += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(size, i + 8192)));
    localStorage.setItem("quizrunner-file:" + UTF8ToString(path), text);
  } catch (e) {
    // An older copy must not win over this write at the next start.
    try { localStorage.removeItem("quizrunner-file:" + UTF8ToString(path)); } catch (ignored) {}
    console.warn("no quick copy of " + UTF8ToString(path) + " in the page's local storage: " + e);
  }
  var s = Module.qrStorage || (Module.qrStorage = { asked: 0, finished: 0, storedUpTo: 0, error: "" });
  var ticket = ++s.asked;
  FS.syncfs(false, function(err) {
    if (err) s.error = String(err && err.message || err);
    else s.storedUpTo = Math.max(s.storedUpTo, ticket);
    s.finished = Math.max(s.finished, ticket);
  });
  return ticket;
});
EM_JS(int, qr_storage_state, (int ticket), {
  var s = Module.qrStorage;
  if (!s || s.storedUpTo >= ticket) return 1;
  return s.finished >= ticket ? 2 : 0;
});
EM_JS(void, qr_storage_error_text, (char* out, int size), {
  stringToUTF8((Module.qrStorage && Module.qrStorage.error) || "unknown error", out, size);
});
// clang-format on
std::string qr_storage_error() {
  char text[256] = {};
  qr_storage_error_text(text, int(sizeof text));
  return text;
}
#endif

// Writes all of bytes, then syncs; false (errno set) on the first failure.
bool WriteAll(int fd, std::string_view bytes, const char*& step) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      step = "cannot write the temporary file";
      return false;
    }
    written += size_t(n);
  }
  if (::fsync(fd) != 0) {
    step = "cannot sync the temporary file";
    return false;
  }
  return true;
}

}  // namespace

bool AtomicFile::Write(const std::string& path, std::string_view bytes, std::string& error,
                       const std::function<bool()>& beforeRename) {
  const fs::path target(path);
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::string temp = (folder / (TemporaryPrefix(target.filename().string()) + "XXXXXX")).string();
  // mkostemp creates the file with O_CREAT | O_EXCL under a fresh name: it
  // never opens an existing file, a FIFO or the target of a planted link.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Reason("cannot create a temporary file");
    return false;
  }
  const char* step = nullptr;
  if (!WriteAll(fd, bytes, step)) {
    error = Reason(step);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    error = Reason("cannot close the temporary file");
    ::unlink(temp.c_str());
    return false;
  }
  if (beforeRename && !beforeRename()) {
    error = "interrupted before the rename";
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = Reason("cannot replace the file");
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself is only durable once the folder's entry is on disk.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
#ifdef __EMSCRIPTEN__
  // In a page the files live in memory; the browser's storage gets them when
  // the file system is synchronised (asynchronous: StorageState).
  g_LastStoreTicket = qr_store_files(path.c_str(), bytes.data(), int(bytes.size()));
#endif
  return true;
}

AtomicFile::Storage AtomicFile::StorageState(std::string& error) {
#ifdef __EMSCRIPTEN__
  if (g_LastStoreTicket == 0) return Storage::Stored;
  switch (qr_storage_state(g_LastStoreTicket)) {
    case 0:
      return Storage::Pending;
    case 1:
      return Storage::Stored;
    default:
      error = qr_storage_error();
      return Storage::Failed;
  }
#else
  (void)error;
  return Storage::Stored;
#endif
}

FileText::Result AtomicFile::Read(const std::string& path, size_t maxBytes) { return FileText::Read(path, maxBytes); }

bool AtomicFile::IsTemporaryName(const std::string& fileName, const std::string& name) {
  const std::string prefix = TemporaryPrefix(fileName);
  return name == fileName + ".tmp" || (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0);
}

int32_t AtomicFile::RemoveStaleTemporaries(const std::string& path) {
  const fs::path target(path);
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string fileName = target.filename().string();
  std::error_code ec;
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (IsTemporaryName(fileName, it->path().filename().string())) stale.push_back(it->path());
  int32_t removed = 0;
  for (const fs::path& p : stale) {
    // unlink removes a link itself; a directory under such a name is left alone.
    if (::unlink(p.c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace engine
