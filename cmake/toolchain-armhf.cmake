# 32-bit ARM with hardware floating point (armhf, as 32-bit Raspberry Pi OS):
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-armhf.cmake
set(CMAKE_SYSTEM_PROCESSOR arm)
set(daytally_triplet arm-linux-gnueabihf)
set(daytally_loader ld-linux-armhf.so.3)
set(daytally_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
# GCC notes where its passing of some arguments changed in 7.1, which matters only when linking
# with code built before that.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
