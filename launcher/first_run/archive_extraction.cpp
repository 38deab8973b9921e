/*
 * Walks a ZIP archive's entries with minizip, opened through wide-character file functions, and
 * sorts each entry into written, refused or failed. Names are read at their full length and
 * checked by IsSafeArchiveEntryName before any folder is made. Folder entries only create folders;
 * file entries are read whole into memory, CRC-checked, then written in one call. OpenArchive
 * closes the archive on every return.
 */
#include "launcher/first_run/archive_extraction.h"

#include <windows.h>

// unzip.h first: iowin32.h needs what it declares.
#include <unzip.h>
#include <iowin32.h>

#include <vector>

#include "framework/codepage.h"
#include "launcher/first_run/archive_entry_names.h"
#include "framework/disk_files.h"

namespace corvala::first_run {
namespace {

// Owns the unzFile handle; get() is null when the file could not be opened as an archive.
class OpenArchive {
 public:
  explicit OpenArchive(const std::wstring& path) {
    zlib_filefunc64_def functions;
    // The wide-character file functions, so Chinese folder names work
    // whatever the system's ANSI code page is.
    fill_win32_filefunc64W(&functions);
    archive_ = unzOpen2_64(path.c_str(), &functions);
  }
  ~OpenArchive() {
    if (archive_) unzClose(archive_);
  }
  OpenArchive(const OpenArchive&) = delete;
  OpenArchive& operator=(const OpenArchive&) = delete;
  unzFile get() const { return archive_; }

 private:
  unzFile archive_ = nullptr;
};

bool ReadCurrentName(unzFile archive, std::string& name) {
  unz_file_info64 info{};
  // The first call learns only the name's length; the second fills a zeroed buffer one byte
  // longer.
  if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  std::vector<char> buffer(info.size_filename + 1, '\0');
  if (unzGetCurrentFileInfo64(archive, &info, buffer.data(), static_cast<uLong>(buffer.size()), nullptr, 0, nullptr,
                              0) != UNZ_OK) {
    return false;
  }
  // The name's real length: a NUL inside it must stay visible to the check.
  name.assign(buffer.data(), info.size_filename);
  return true;
}

// The current entry's bytes, checked against its CRC.
bool ReadCurrentEntry(unzFile archive, std::vector<char>& content) {
  if (unzOpenCurrentFile(archive) != UNZ_OK) return false;
  content.clear();
  std::vector<char> chunk(1 << 16);
  int read = 0;
  // unzReadCurrentFile returns the bytes read, 0 at the entry's end, or a negative error, which
  // ends the loop with read below 0.
  while ((read = unzReadCurrentFile(archive, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0) {
    content.insert(content.end(), chunk.data(), chunk.data() + read);
  }
  // Closing the entry is where a CRC mismatch is reported, so it runs even after a read error.
  bool crcOk = unzCloseCurrentFile(archive) == UNZ_OK;
  return read == 0 && crcOk;
}

bool ExtractCurrentEntry(unzFile archive, const std::string& name, const std::wstring& targetFolder) {
  std::wstring relative = ToWide(ArchiveEntryRelativePath(name), kCodePageUtf8);
  // A folder entry writes no file, and ExtractArchive does not count it as written.
  if (IsArchiveFolderEntry(name)) return EnsureFoldersBelow(targetFolder, relative);
  size_t lastSeparator = relative.rfind(L'\\');
  if (lastSeparator != std::wstring::npos && !EnsureFoldersBelow(targetFolder, relative.substr(0, lastSeparator))) {
    return false;
  }
  std::vector<char> content;
  if (!ReadCurrentEntry(archive, content)) return false;
  return WriteWholeFile(targetFolder + L"\\" + relative, content.data(), content.size());
}

}  // namespace

ExtractionResult ExtractArchive(const std::wstring& archivePath, const std::wstring& targetFolder) {
  ExtractionResult result;
  OpenArchive archive(archivePath);
  if (!archive.get()) return result;
  result.opened = true;
  int status = unzGoToFirstFile(archive.get());
  // A failed or refused entry does not stop the walk; the loop moves on to the next entry.
  for (; status == UNZ_OK; status = unzGoToNextFile(archive.get())) {
    std::string name;
    if (!ReadCurrentName(archive.get(), name)) {
      ++result.failed;
      continue;
    }
    if (!IsSafeArchiveEntryName(name)) {
      ++result.refused;
      continue;
    }
    if (!ExtractCurrentEntry(archive.get(), name, targetFolder)) {
      ++result.failed;
    } else if (!IsArchiveFolderEntry(name)) {
      ++result.written;
    }
  }
  // A broken directory: the entries after the break are lost.
  if (status != UNZ_END_OF_LIST_OF_FILE) ++result.failed;
  return result;
}

}  // namespace corvala::first_run
