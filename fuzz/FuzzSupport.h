#pragma once
// What every fuzz target shares: a quiet log and a scratch folder of the process's own, on a memory
// file system when there is one (the parsers under test write files, and fsync on a disk would make
// each run take milliseconds).

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Turns the engine's stderr log off; a run logs for every malformed input.
void quietLog();

// "<folder>/", made on first use and removed when the process exits.
const std::string& scratchFolder();

// Replaces path with the bytes, plainly (not through the engine: the input is not under test).
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);

// Empties folder (kept itself).
void clearFolder(const std::string& folder);

}  // namespace fuzz
