// CRC-32 (the reflected 0xEDB88320 polynomial of zip and PNG): a run record's check.
#ifndef QUARVIX_RUNS_CRC32_H
#define QUARVIX_RUNS_CRC32_H

#include <SDL.h>

#include <cstddef>

// The CRC-32 of size bytes.
Uint32 crc32(const Uint8* bytes, std::size_t size);

#endif
