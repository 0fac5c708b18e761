// TCdRom: the CD-ROM drive. Asks whether a disc is ready, reads the table of contents, the
// disc's CD-Text and whole 2352-byte audio frames, opens and closes the tray. Every command answers
// with a Boolean and leaves the reason in FLastError.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cdrom/aspi_device.h"
#include "cdrom/cd_text.h"
#include "cdrom/drive_failure_log.h"
#include "platform/cd_audio.h"
#include "platform/scsi/read_speed_format.h"
#include "platform/scsi/sub_channel_format.h"

// One descriptor of the table of contents.
struct TTocEntry {
  uint8_t TrackNumber = 0;  // 1..99, 0xAA for the lead-out
  uint8_t Adr = 0;          // sub-channel Q mode, 4 standing for 4 and above
  bool PreEmphasis = false;
  bool CopyPermitted = false;
  bool DataTrack = false;
  bool FourChannel = false;
  uint32_t Address = 0;  // block address, or 0x00MMSSFF when read in MSF form
};

inline constexpr int kTocEntries = 100;
inline constexpr uint8_t kLeadOutTrack = 0xAA;

struct TTocData {
  TTocEntry Entries[kTocEntries];
  int32_t FirstTrack = 0;
  int32_t LastTrack = 0;
  int32_t Count = 0;
  bool MSF = false;
};

// The read speeds a drive offers, in kB/s (1x is 176.4 kB/s), from GET PERFORMANCE's write
// speed descriptors or else the capabilities page's maximum; and the speed it reads at now.
struct TReadSpeeds {
  std::vector<uint16_t> Offered;  // ascending, each once; empty when the drive says nothing
  uint16_t Current = 0;           // 0 when the drive does not say
};

// The speed asked for quiet playback: the lowest offered speed of at least 4x (fast enough to
// keep ahead of the sound with room to spare, slow enough to be quiet), 4x when the drive
// offers no list or nothing that fast.
uint16_t QuietReadSpeed(const TReadSpeeds& Speeds);

class TCdRom : public TASPIDevice {
 public:
  TCdRom() = default;
  ~TCdRom() override;

  void SelectDevice(TDriveAddress Address) override;

  bool TestUnitReady();
  bool ReadTOC(bool MSF, uint8_t StartTrack, TTocData& Toc);
  // READ TOC format 5, its header first and then the whole reply. False, with every text of
  // Text empty, when the drive refuses (a drive or disc without CD-Text answers ILLEGAL
  // REQUEST) or when DecodeCdText refuses the reply; FLastError is then Err_None.
  bool ReadCdText(TCdText& Text);
  // Whole frames; with C2Pointers each followed by its kC2PointerBytes of C2 error pointers
  // (the buffer then holds kFrameBytes + kC2PointerBytes a frame), which only a drive that
  // OffersC2Pointers gives.
  bool ReadCD(uint32_t Lba, uint32_t BlockCount, void* Buffer, uint32_t BufferLength,
              bool C2Pointers = false);
  // The disc's media catalogue number (its UPC/EAN) and the ISRC of the disc's track Track
  // (its own number) from the Q sub-channel (disc_codes.h); empty when the drive or the disc
  // gives none.
  std::string ReadCatalogNumber();
  std::string ReadIsrc(uint8_t Track);
  bool StartStopUnit(bool Start, bool LoadEject, bool Immediate);
  void LockMedium(bool Lock);
  // What the drive tells of its read speeds; false when it answers neither GET PERFORMANCE
  // nor MODE SENSE of the capabilities page.
  bool ReadSpeeds(TReadSpeeds& Speeds);
  // Whether the capabilities page says the drive gives C2 error pointers with READ CD.
  bool OffersC2Pointers();
  // Asks the drive to read at KBps (aspi::kSpeedMaximum: its fastest) with SET CD SPEED. False
  // when the drive refuses, which leaves its speed as it was. (SET STREAMING would need a
  // transfer to the drive, which the ASPI layer refuses: the player only ever reads.)
  bool SetReadSpeed(uint16_t KBps);
  bool LockUnlockCache(bool Lock, uint32_t Lba, uint16_t Blocks);

  bool FMediumLocked = false;

  // The failures the player goes on without, told to the log once each. The disc load's and
  // the tray's belong to the user-interface thread, the block read's to the streaming thread.
  TDriveFailureLog DiscLoadFailures_{"disc load"};
  TDriveFailureLog BlockReadFailures_{"block read"};
  TDriveFailureLog TrayFailures_{"tray"};

 private:
  void ReleaseDevice();
  bool ReadSubChannelCode(uint8_t Format, uint8_t Track,
                          uint8_t (&Reply)[scsi::kSubChannelCodeReply]);
  // MODE SENSE (10) of the capabilities page: the page's bytes, or null when the drive does
  // not answer with it; Mode holds the reply.
  const uint8_t* CapabilitiesPage(uint8_t (&Mode)[scsi::kCapabilitiesReply]);
};
