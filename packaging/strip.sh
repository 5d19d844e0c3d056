#!/bin/sh
# strip as Debian's dh_strip does it: also without the compilers' .comment
# and .note sections, which nothing reads.
exec strip --remove-section=.comment --remove-section=.note "$@"
