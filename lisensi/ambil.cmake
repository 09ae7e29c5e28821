# Takes one licence's text out of a Debian copyright file: the stand-alone "License: NAMA"
# paragraph, its lines unindented and " ." lines made blank. Without such a paragraph (or without
# NAMA) the whole file is taken.
#   cmake -DSUMBER=/usr/share/doc/pkg/copyright -DNAMA=Zlib -DTUJUAN=out.txt -P ambil.cmake
file(READ "${SUMBER}" isi)
set(teks "${isi}")
if(NAMA)
  string(FIND "${isi}" "\n\nLicense: ${NAMA}\n" awal)
  if(awal GREATER -1)
    string(LENGTH "\n\nLicense: ${NAMA}\n" lewat)
    math(EXPR awal "${awal} + ${lewat}")
    string(SUBSTRING "${isi}" ${awal} -1 sisa)
    string(FIND "${sisa}" "\n\n" akhir)
    if(akhir GREATER -1)
      string(SUBSTRING "${sisa}" 0 ${akhir} sisa)
    endif()
    string(REGEX REPLACE "\n[ \t]+\\.[ \t]*(\n|$)" "\n\n" sisa "\n${sisa}\n")
    string(REGEX REPLACE "\n[ \t]+\\.[ \t]*(\n|$)" "\n\n" sisa "${sisa}")
    string(REGEX REPLACE "\n[ \t]+" "\n" sisa "${sisa}")
    string(STRIP "${sisa}" teks)
    string(APPEND teks "\n")
  endif()
endif()
file(WRITE "${TUJUAN}" "${teks}")
