// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// All variables of the running game. Two stretches, SaveRecord and
// SystemRecord, are the slot file and the system file byte for byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/graphic_records.h"
#include "core/script_records.h"
#include "platform/zeroed.h"

namespace polmea {

inline constexpr int kFlagCount = 512;
inline constexpr int kReturnSlots = 32;
inline constexpr int kMaxReturnDepth = 30;
inline constexpr int kCgFirst = 851;
inline constexpr int kCgLast = 1099;
inline constexpr int kCgCount = kCgLast - kCgFirst + 1;  // 249
inline constexpr int kTrackCount = 16;
inline constexpr int kMsgLogSize = 20;
inline constexpr int kAlbumGroups = 8;
inline constexpr int kAlbumSlots = 48;

// One save slot (Save01.dat .. Save16.dat), 1260 bytes.
struct SaveRecord {
  int16_t Flg[kFlagCount];  // flag i at index i - 1
  int32_t ScriptPos;
  int32_t ReturnStack[kReturnSlots];
  int32_t ReturnDepth;
  int32_t Bank3Script;
  int32_t Bank2Script;
  uint8_t SkipArmed;
  uint8_t reserved1[3];
  int32_t SkipLabel;
  uint8_t PlaceNameOn;
  uint8_t CtrlSkipOn;
  uint8_t SaveAllowed;
  uint8_t LoadAllowed;
  int32_t BgPicture;
  int32_t BgArg2;
  int32_t BgArg3;
  int32_t BgArg4;
  int32_t Char1Picture;
  int32_t Char1X;
  int32_t Char1Y;
  int32_t Char2Picture;
  int32_t Char2X;
  int32_t Char2Y;
  uint8_t CursorOn;
  uint8_t PopupMenuOn;
  uint8_t reserved2[6];
  int32_t CurrentMessage;
  uint8_t reserved3[28];
};
static_assert(sizeof(SaveRecord) == 1260);
static_assert(offsetof(SaveRecord, Flg) == 0);
static_assert(offsetof(SaveRecord, ScriptPos) == 1024);
static_assert(offsetof(SaveRecord, ReturnStack) == 1028);
static_assert(offsetof(SaveRecord, ReturnDepth) == 1156);
static_assert(offsetof(SaveRecord, Bank3Script) == 1160);
static_assert(offsetof(SaveRecord, Bank2Script) == 1164);
static_assert(offsetof(SaveRecord, SkipArmed) == 1168);
static_assert(offsetof(SaveRecord, reserved1) == 1169);
static_assert(offsetof(SaveRecord, SkipLabel) == 1172);
static_assert(offsetof(SaveRecord, PlaceNameOn) == 1176);
static_assert(offsetof(SaveRecord, CtrlSkipOn) == 1177);
static_assert(offsetof(SaveRecord, SaveAllowed) == 1178);
static_assert(offsetof(SaveRecord, LoadAllowed) == 1179);
static_assert(offsetof(SaveRecord, BgPicture) == 1180);
static_assert(offsetof(SaveRecord, BgArg2) == 1184);
static_assert(offsetof(SaveRecord, BgArg3) == 1188);
static_assert(offsetof(SaveRecord, BgArg4) == 1192);
static_assert(offsetof(SaveRecord, Char1Picture) == 1196);
static_assert(offsetof(SaveRecord, Char1X) == 1200);
static_assert(offsetof(SaveRecord, Char1Y) == 1204);
static_assert(offsetof(SaveRecord, Char2Picture) == 1208);
static_assert(offsetof(SaveRecord, Char2X) == 1212);
static_assert(offsetof(SaveRecord, Char2Y) == 1216);
static_assert(offsetof(SaveRecord, CursorOn) == 1220);
static_assert(offsetof(SaveRecord, PopupMenuOn) == 1221);
static_assert(offsetof(SaveRecord, reserved2) == 1222);
static_assert(offsetof(SaveRecord, CurrentMessage) == 1228);
static_assert(offsetof(SaveRecord, reserved3) == 1232);

// The system file Save00.dat, 1296 bytes.
struct SystemRecord {
  int16_t SystemFlg[kFlagCount];  // flag i at index i - 1
  uint8_t CgSeen[kCgCount];       // picture 851 + k at index k
  uint8_t BgmHeard[kTrackCount];  // track k at index k - 1
  uint8_t MsgSpeedNormal;
  uint8_t EffectOn;
  uint8_t VoiceOn;
  uint8_t BgmOn;
  uint8_t SeOn;
  uint8_t FullScreenOn;
  uint8_t reserved;
};
static_assert(sizeof(SystemRecord) == 1296);
static_assert(offsetof(SystemRecord, SystemFlg) == 0);
static_assert(offsetof(SystemRecord, CgSeen) == 1024);
static_assert(offsetof(SystemRecord, BgmHeard) == 1273);
static_assert(offsetof(SystemRecord, MsgSpeedNormal) == 1289);
static_assert(offsetof(SystemRecord, EffectOn) == 1290);
static_assert(offsetof(SystemRecord, VoiceOn) == 1291);
static_assert(offsetof(SystemRecord, BgmOn) == 1292);
static_assert(offsetof(SystemRecord, SeOn) == 1293);
static_assert(offsetof(SystemRecord, FullScreenOn) == 1294);
static_assert(offsetof(SystemRecord, reserved) == 1295);

// The one way records become bytes and back: raw little-endian images.
std::array<uint8_t, sizeof(SaveRecord)> ToBytes(const SaveRecord& r);
std::array<uint8_t, sizeof(SystemRecord)> ToBytes(const SystemRecord& r);
// `bytes` must hold at least the record's size; extra bytes are ignored.
void FromBytes(const uint8_t* bytes, SaveRecord& r);
void FromBytes(const uint8_t* bytes, SystemRecord& r);

struct GameState {
  GameState();

  // What a save slot and the system file hold.
  SaveRecord Save{};
  SystemRecord System{};

  // Flg[i] and SystemFlg[i] for engine-fixed indexes 1..512 (script-supplied
  // indexes are checked by the interpreter before they get here).
  int16_t& Flg(int i) { return Save.Flg[i - 1]; }
  int16_t Flg(int i) const { return Save.Flg[i - 1]; }
  int16_t& SystemFlg(int i) { return System.SystemFlg[i - 1]; }
  int16_t SystemFlg(int i) const { return System.SystemFlg[i - 1]; }

  // The interpreter: the script index and the three banks, the command being
  // carried out with its parameters resolved, the script's random generator.
  std::array<ScriptEntry, kScriptCount> ScriptIndex{};
  // kScriptPositions commands, all zero until a bank is read: fresh pages,
  // so a bank never read costs neither memory nor the start's time.
  ZeroedVector<ScriptCommand> ScriptBanks;
  int16_t CmdCode = 0;
  int32_t CmdP1 = 0;
  int16_t CmdP2 = 0, CmdP3 = 0, CmdP4 = 0, CmdP5 = 0, CmdP6 = 0;
  int16_t CmdIndirect = 0;
  std::array<uint8_t, 7> ParamFromFlg{};        // [1..6]
  std::array<uint8_t, 7> ParamFromSystemFlg{};  // [1..6]
  uint32_t RandomState = 0;                     // the script's random generator

  // The task that runs each tick, the one an effect ends in, and the one an
  // input wait goes back to.
  int32_t TaskNo = -1;
  int32_t NextTaskNo = 0;
  int32_t ResumeTaskNo = 0;

  // The progress of the running dissolve, cross-fade or quake.
  int32_t EffectStep = 0;
  int32_t EffectSteps = 0;
  int32_t EffectDelay = 0;

  // The keys and clicks of this tick, the pointer, the tenths counter and
  // the start of the running timed wait.
  uint8_t KeyReturn = 0;
  uint8_t KeyCtrl = 0;
  uint8_t KeySpace = 0;
  uint8_t Clicked = 0;
  uint8_t AnyKey = 0;
  int32_t ReturnGuard = 0;
  uint8_t SkipMode = 0;
  int32_t MouseX = 0, MouseY = 0;  // MousePos
  int32_t Tick100 = 0;
  int32_t WaitStart = 0;

  // The message and choice windows, the message being typed, the log.
  uint8_t TextWindowUp = 0;
  uint8_t TextWindowVisible = 0;
  uint8_t SelectWindowVisible = 0;
  std::array<int32_t, 6> MsgLineLengths{};  // [1..5]
  int32_t MsgLineCount = 0;
  int32_t MsgColumn = 0, MsgLine = 0;
  int32_t MsgWaitTicks = 0;
  std::array<int32_t, kMsgLogSize + 1> MsgLog{};  // [1..20]
  int32_t MsgLogPos = 0;
  uint8_t ShowingLog = 0;
  uint8_t RewindRequest = 0;
  int32_t SelectCount = 0;
  std::array<std::u16string, 5> SelectTexts{};  // [1..4]

  // The music fade-out (the players themselves live in Game).
  uint8_t BgmFading = 0;
  int32_t BgmFadeVolume = 0;
  int32_t BgmFadeStep = 0;

  // The picture album's pages and the music album's last track.
  std::array<int32_t, kAlbumGroups> AlbumPages{};
  std::array<std::array<int32_t, kAlbumSlots>, kAlbumGroups> AlbumPictures{};
  int32_t AlbumGroup = 0;
  int32_t AlbumPage = 0;
  int32_t LastTrack = 0;

  // The picture index, the folders the game reads and writes, the answer
  // of the quit question, and the record a slot's menu caption is read into.
  std::array<GraphicEntry, kGraphicCount> GraphicIndex{};
  std::string ExeDir;  // the game folder, with a trailing separator
  std::string CdRoot;  // mount point of the first CD or DVD, with a trailing separator; empty if none
  // Where the slots and the system file are written, with a trailing
  // separator; empty means the game folder.
  std::string SaveDir;
  // A folder whose save files are read for as long as SaveDir has none of
  // that name (the game folder, when saves had to move out of it); empty if none.
  std::string SaveReadDir;
  uint8_t QueryOk = 0;
  SaveRecord PreviewRecord{};
};

}  // namespace polmea
