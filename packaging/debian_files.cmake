# Run by cpack -G DEB on the staged tree before it is packed: what a Debian package holds
# beyond the installed tree (compressed manual pages and changelog, a copyright file).
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/daytally")

# -n: no name or time stamp inside, so the same tree packs to the same bytes.
function(compress file)
    execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip ${file} failed")
    endif()
endfunction()

file(GLOB pages "${root}/share/man/man1/*.1")
foreach(page ${pages})
    compress("${page}")
endforeach()
file(COPY "${CPACK_DAYTALLY_SOURCE_DIR}/packaging/changelog"
          "${CPACK_DAYTALLY_SOURCE_DIR}/packaging/copyright" DESTINATION "${doc}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
compress("${doc}/changelog")
