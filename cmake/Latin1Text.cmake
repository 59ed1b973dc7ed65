# Fails when a Latin-1 view or conversion holds text beyond ASCII: the sources are UTF-8, so
# QLatin1String("我方付运费") reads each byte of the UTF-8 text as a character of its own and
# never equals the text it was meant to (a stored choice compared with it is never matched).
# Such text belongs in QStringLiteral or u"…"_s.  Usage: cmake -DSTAMP=<file> -DFILES=<a;b> -P …
set(_views "(QLatin1String|QLatin1StringView|QLatin1Char|QString::fromLatin1)[ \t]*[({][ \t]*(u8)?")
set(_found "")
foreach(f IN LISTS FILES)
  file(STRINGS "${f}" _lines REGEX "QLatin1|fromLatin1|_L1" ENCODING UTF-8)
  foreach(l IN LISTS _lines)
    string(REGEX MATCHALL "${_views}\"[^\"]*\"" _calls "${l}")
    string(REGEX MATCHALL "${_views}'[^']*'" _chars "${l}")
    string(REGEX MATCHALL "\"[^\"]*\"_L1" _literals "${l}")
    foreach(c IN LISTS _calls _chars _literals)
      # Anything but printable ASCII inside the literal (a tab in a literal is written \t).
      if(c MATCHES "[^ -~]")
        string(APPEND _found "\n  ${f}: ${c}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(_found)
  message(FATAL_ERROR "Latin-1 text holding characters beyond ASCII (use QStringLiteral):${_found}")
endif()
file(WRITE "${STAMP}" "")
