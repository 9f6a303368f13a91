// Reading a file whole with a size limit, and replacing a file atomically.
//
// A missing file is told apart from an unreadable one. A write goes to the path with ".tmp"
// appended, is flushed, and then moved over the target (replace existing, write through); on
// any failure the temporary file is deleted and the old file stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zelto {

enum class FileReadStatus { Read, Missing, Unreadable };

// Reads `path` (opened with shared read) into `bytes`. Missing when the file or its folder does
// not exist; Unreadable on any other failure or when the file is larger than `maxBytes`.
// `bytes` is left empty unless the result is Read.
FileReadStatus readWholeFile(const std::wstring& path, std::size_t maxBytes,
                             std::vector<std::uint8_t>& bytes);

// Replaces `path` with `bytes` through `path` + ".tmp". False when any step failed.
bool writeFileAtomically(const std::wstring& path, const std::vector<std::uint8_t>& bytes);

// Deletes `path`. True when it was deleted or did not exist (nor did its folder).
bool deleteFileIfPresent(const std::wstring& path);

}  // namespace zelto
