# The game's sizes and pace as the texts about it spell them, read from the one place in
# the code that names each, so that a text cannot fall behind the game.
#
#   bingo_game_fact(VAR header name)  sets VAR to the number and VAR_WORD to it in words

set(bingo_number_words zero one two three four five six seven eight nine ten eleven twelve)

function(bingo_game_fact var header name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${header})
  file(STRINGS ${PROJECT_SOURCE_DIR}/${header} lines REGEX "constexpr int ${name} = [0-9]+;")
  list(LENGTH lines found)
  if(NOT found EQUAL 1)
    message(FATAL_ERROR "${header} names ${name} ${found} times, not once")
  endif()
  string(REGEX REPLACE ".*constexpr int ${name} = ([0-9]+).*" "\\1" value "${lines}")
  list(LENGTH bingo_number_words words)
  if(value LESS words)
    list(GET bingo_number_words ${value} word)
  else()
    set(word ${value})
  endif()
  set(${var} ${value} PARENT_SCOPE)
  set(${var}_WORD ${word} PARENT_SCOPE)
endfunction()
