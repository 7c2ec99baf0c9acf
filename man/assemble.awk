# Puts the fragments that the English and the Korean manual pages share into
# a page. A line
#   .\" #include NAME
# is replaced by the fragment NAME from the directory `parts`, of which only
# the lines for the page's language `lang` (en or ko) are kept: the lines
# after a mark `.\" #en` belong to the English page alone, those after
# `.\" #ko` to the Korean one, up to the next mark; after `.\" #all` the
# lines belong to both again. Each English block must be followed at once
# by a Korean one, so that the two pages always list the same options and
# variables: a fragment that breaks this stops the build.
# usage: awk -v lang=en|ko -v parts=DIR -v out=FILE -f assemble.awk PAGE
function fail(message) {
  print "assemble.awk: " message > "/dev/stderr"
  failed = 1
  exit 1
}

function include(name,    path, line, state, owed, number, mark) {
  path = parts "/" name
  state = "all"
  owed = 0
  number = 0
  while ((getline line < path) > 0) {
    ++number
    if (line ~ /^\.\\" #(en|ko|all)$/) {
      mark = substr(line, 6)
      if (mark == "en" && owed) fail(path ":" number ": two English blocks in a row")
      if (mark == "ko" && !owed) fail(path ":" number ": a Korean block without an English one before it")
      if (mark == "all" && owed) fail(path ":" number ": an English block without its Korean one")
      owed = mark == "en"
      state = mark
      continue
    }
    if (state == "all" || state == lang) page[++lines] = line
  }
  if (number == 0) fail(path ": missing or empty")
  if (owed) fail(path ": ends in an English block without its Korean one")
  close(path)
}

/^\.\\" #include / {
  include($3)
  next
}

{ page[++lines] = $0 }

# The page is written only when it is whole.
END {
  if (failed) exit 1
  for (i = 1; i <= lines; ++i) print page[i] > out
  close(out)
}
