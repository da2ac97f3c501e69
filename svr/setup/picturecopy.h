#pragma once
// The goods pictures of a backup: the server's picture folder copied whole into a folder beside the
// database's copy, so that restoring it is copying that folder back.

#include <QString>

namespace Sedran::Setup {

// Copies the folders and files under root into copy, a new folder readable by its user alone (an empty one
// when root does not exist yet: a shop without pictures). Links are left out: a link could lead anywhere,
// and the server shows no picture through one that leaves its folder. Returns why it failed, or nothing;
// on failure copy may hold part of the pictures (the caller removes it).
QString copyPictures(const QString& root, const QString& copy);

} // namespace Sedran::Setup
