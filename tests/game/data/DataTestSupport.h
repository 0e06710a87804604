#pragma once
// A scratch folder for data tests, removed afterwards.
#include "support/TempDir.h"

namespace datatest {

using TempDir = testsupport::TempDir;

}  // namespace datatest
