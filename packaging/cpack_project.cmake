# Read by cpack before it packs. dpkg-shlibdeps, which finds the packages the programs' libraries
# come from, takes the target from DEB_HOST_ARCH: for a cross build it then looks in that
# target's multiarch folders (/usr/lib/aarch64-linux-gnu) and uses its objdump.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
endif()
