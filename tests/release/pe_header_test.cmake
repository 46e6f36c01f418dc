# The program file's PE header says what Windows needs to know before it
# runs a line of it: a 32-bit x86 GUI program that can use addresses above
# 2 GB, which gives it 4 GB on 64-bit Windows instead of 2.
#   cmake -DPROGRAM=... -P pe_header_test.cmake
function(read_le offset length out)
  file(READ ${PROGRAM} hex OFFSET ${offset} LIMIT ${length} HEX)
  set(value 0)
  math(EXPR last "${length} - 1")
  foreach(byte RANGE ${last} 0 -1)
    math(EXPR at "${byte} * 2")
    string(SUBSTRING ${hex} ${at} 2 digits)
    math(EXPR value "(${value} << 8) | 0x${digits}")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

read_le(60 4 pe)
file(READ ${PROGRAM} signature OFFSET ${pe} LIMIT 4 HEX)
if(NOT signature STREQUAL "50450000")
  message(FATAL_ERROR "${PROGRAM} is not a PE file")
endif()
math(EXPR coff "${pe} + 4")
math(EXPR characteristics_at "${coff} + 18")
math(EXPR optional_at "${coff} + 20")
math(EXPR subsystem_at "${optional_at} + 68")
read_le(${coff} 2 machine)
read_le(${characteristics_at} 2 characteristics)
read_le(${optional_at} 2 magic)
read_le(${subsystem_at} 2 subsystem)
message("machine ${machine}, characteristics ${characteristics}, "
        "optional header ${magic}, subsystem ${subsystem}")
if(NOT machine EQUAL 332 OR NOT magic EQUAL 267)  # 0x14c i386, 0x10b PE32
  message(FATAL_ERROR "not a 32-bit x86 program")
endif()
if(NOT subsystem EQUAL 2)
  message(FATAL_ERROR "not a GUI program: subsystem ${subsystem}")
endif()
math(EXPR large_address_aware "${characteristics} & 0x20")
if(NOT large_address_aware)
  message(FATAL_ERROR "not large-address-aware: characteristics "
                      "${characteristics}")
endif()
