# What the toolchain files share: Debian's cross compiler for `daytally_triplet`, the target's
# libraries from its multiarch packages (libncurses-dev:ARCH, libgtest-dev:ARCH) and programs
# built for it run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${daytally_triplet}-g++)
# Libraries and headers are found in the target's multiarch folders (/usr/lib/aarch64-linux-gnu).
set(CMAKE_LIBRARY_ARCHITECTURE ${daytally_triplet})
# Through the target's own loader rather than qemu's -L, which would remap "/" for every path
# the program opens and so change what its path walk sees.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${daytally_qemu} /usr/${daytally_triplet}/lib/${daytally_loader}
    --library-path /usr/${daytally_triplet}/lib:/usr/lib/${daytally_triplet})
