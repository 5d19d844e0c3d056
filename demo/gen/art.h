// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The demo's pictures, by who asks for them: the engine's own pictures
// (menus, sheets, window, map, album pages) and the story's (backgrounds,
// characters, album pictures).

#include <QImage>
#include <QPainter>
#include <QString>
#include <map>
#include <string>

#include "catalog.h"

namespace demo {

// The eight people of the character menu, in its row order. Rows 1 and 2 are
// the two characters of the story.
struct Person {
  QString name;        // plate text
  QString shortName;   // album captions
  QString englishName; // the same in the English pack's pictures
  QColor hair, clothes, eyes, accent;
  enum Hair { Long, Bob, Short, Ponytail } hairStyle;
  enum Extra { None, Beret, Ribbon, Glasses } extra;
};
const Person& PersonOfRow(int row);  // row 1..8

enum class Face { Calm, Smile, Surprised };

// A character on a transparent 240x400 canvas.
QImage PaintPerson(const Person& who, Face face);

// Scenes, painted over the whole of a 640x480 picture.
enum class Sky { Morning, Day, Evening, Night };
void PaintRoom(QPainter& p);
void PaintStation(QPainter& p);
void PaintParkGate(QPainter& p);
void PaintFountain(QPainter& p, Sky sky, bool water);
void PaintStreet(QPainter& p, Sky sky);

// Story pictures (backgrounds 200 to 205, characters 100 to 113) and the album
// pictures 851 to 1070. Returns the album thumbnails (120x88) by number, for
// the album pages.
void AddStoryPictures(Catalog& c);
std::map<int, QImage> AddAlbumPictures(Catalog& c);

// Engine pictures: 30 to 61, 80 to 88, 91 to 93, 97, 98.
void AddEnginePictures(Catalog& c, const std::map<int, QImage>& thumbnails);

// The language of the words drawn in the pictures. The English translation
// pack's pictures are the same pictures drawn again with English words.
void SetEnglish(bool english);
bool InEnglish();
inline QString Words(const char* japanese, const char* english) {
  return QString::fromUtf8(InEnglish() ? english : japanese);
}
// The pictures that carry words, for the English pack: the window, the
// menus and their sheets, the town map and the end card.
void AddWordedPictures(Catalog& c);
void AddEndCard(Catalog& c);

// The sixteen music titles, for the music album's plates.
QString TrackTitle(int track);

}  // namespace demo
