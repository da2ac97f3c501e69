#pragma once
// The folder of this user's local sockets (the class objects, the handover sockets and their lock files).
// Another user who could make it first, or enter it, could listen there under a name of ours; and the
// dispatcher and the data server must find the same folder each by itself, asking no one. So every program
// of the user takes the first of these choices that is the user's alone:
//
//   1. $XDG_RUNTIME_DIR/kv, when XDG_RUNTIME_DIR is set: the user's session folder, itself the user's, 0700
//      and no link (one of another user, as `su` leaves it, is passed over);
//   2. ~/.cache/kv-sockets, below the home folder ($HOME), which no other user can write in;
//   3. <temporary folder>/kv-<uid>, which another user could make first: then it is passed over too.
//
// A choice is the user's alone when it is a folder (made 0700 when missing), no link, the user's own and
// closed to others, in a folder that only the user or root owns and that others cannot change (one open to
// all needs the sticky bit, as /tmp has), and when a local socket's address holds the name that goes in it.

#include <QString>

namespace Platform {

// The first choice above that can hold the local socket `name`. *passedOver, when given, says why each
// earlier choice was not taken, in words for the log ("; " between them); empty when the first was taken.
// Empty when no choice can be used (and on Windows, where local sockets are named pipes).
QString privateSocketFolder(const QString& name, QString* passedOver = nullptr);

} // namespace Platform
