#include <cstdio>

#include "platform/app/BuildInfo.h"

int main() {
  std::printf("%s %s\n", lf::build::kProductName, lf::build::kVersion);
  return 0;
}
