# 64-bit ARM (arm64): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(daytally_triplet aarch64-linux-gnu)
set(daytally_loader ld-linux-aarch64.so.1)
set(daytally_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
