# Run by cpack -G DEB once the files are staged (CPACK_PRE_BUILD_SCRIPTS):
# what a Debian package holds beyond what `cmake --install` installs. The
# manual pages compressed (gzip -9n: no name or time stamp, so the package
# is the same at every build), the copyright file and the changelog of a
# native package, both in /usr/share/doc/quillmor.
file(GLOB_RECURSE staged RELATIVE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(doc_dir "")
foreach(file ${staged})
  set(path "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${file}")
  if(file MATCHES "/man/man1/[^/]+\\.1$")
    execute_process(COMMAND gzip -9nf "${path}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip ${path} failed")
    endif()
  elseif(file MATCHES "/doc/quillmor/manual\\.md$")
    get_filename_component(doc_dir "${path}" DIRECTORY)
  endif()
endforeach()
if(doc_dir STREQUAL "")
  message(FATAL_ERROR "no doc/quillmor/manual.md among the staged files")
endif()
file(COPY "${CPACK_QUILLMOR_PACKAGING_DIR}/copyright" DESTINATION "${doc_dir}")
file(READ "${CPACK_QUILLMOR_PACKAGING_DIR}/changelog" changelog)
string(REPLACE "@VERSION@" "${CPACK_PACKAGE_VERSION}" changelog "${changelog}")
file(WRITE "${doc_dir}/changelog" "${changelog}")
execute_process(COMMAND gzip -9nf "${doc_dir}/changelog" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip changelog failed")
endif()
