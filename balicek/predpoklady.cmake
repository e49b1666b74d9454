# Read by cpack before it makes a package. The Debian package takes its dependencies from the
# libraries the program links, which dpkg-shlibdeps (dpkg-dev) works out for the files that
# `file` calls executables; without dpkg-shlibdeps cpack would make, without a word, a
# package that depends on nothing, so here a missing one ends it with the packages to install.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(chybi "")
  foreach(prikaz_balik IN ITEMS "dpkg-shlibdeps:dpkg-dev" "file:file")
    string(REPLACE ":" ";" dvojice "${prikaz_balik}")
    list(GET dvojice 0 prikaz)
    list(GET dvojice 1 balik)
    find_program(VORAK_NALEZENO_${balik} ${prikaz})
    if(NOT VORAK_NALEZENO_${balik})
      list(APPEND chybi ${balik})
    endif()
  endforeach()
  if(chybi)
    list(JOIN chybi " " balicky)
    message(FATAL_ERROR "cpack -G DEB needs dpkg-shlibdeps and file to work out the package's "
                        "dependencies: apt-get install ${balicky}")
  endif()
endif()
