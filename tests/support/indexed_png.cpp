/*
 * Decodes a palette PNG for a test, recording an error as a non-fatal failure and returning the
 * picture either way.
 */
#include "tests/support/indexed_png.h"

#include <gtest/gtest.h>

#include <string>

namespace test_support {

IndexedPng ReadIndexedPng(const std::filesystem::path& path) {
  IndexedPng picture;
  std::string error;
  if (!DecodeIndexedPngFile(path, &picture, &error)) ADD_FAILURE() << error;
  return picture;
}

}  // namespace test_support
