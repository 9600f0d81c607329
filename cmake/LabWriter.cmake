# Where the package puts the lab's writer and where the quiz looks for it: one place for the
# install, the program and the fuzz target's own build of the platform layer.
set(ULMARIKA_WRITER_DIR lib/ulmarika)
set(ULMARIKA_WRITER_PATH /usr/${ULMARIKA_WRITER_DIR}/ulmarika-writer)
