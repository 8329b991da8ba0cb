// The CD command strings on a simulated disc, with the play clock on virtual time.
#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mci/mci.h"
#include "platform/mci/mcibas.h"

#include <gtest/gtest.h>

namespace vyro::mci {
namespace {

// Six tracks: 3:00, 4:07, 0:30, 1:00, 2:00:10 and 1:20.
constexpr long kLengths[] = {13500, 18525, 2250, 4500, 9010, 6000};

// Builds the disc from kLengths by running a frame counter. At 75 frames a second the first track
// starts at frame 150, which is 00:02:00, and each later one starts where the one before ends:
// 150, 13650, 32175, 34425, 38925, 47935. What the counter holds after the last track is the
// lead-out.
cd::SimulatedDisc sixTracks() {
  cd::SimulatedDisc disc;
  long at = 150;
  for (long n : kLengths) {
    disc.trackStartFrames.push_back(at);
    at += n;
  }
  disc.leadOutFrame = at;  // 53935
  return disc;
}

// Takes a track number counted from 1, which must lie in 1 to 6 because the index is not checked.
// startOf(5) is 38925.
long startOf(int track) { return sixTracks().trackStartFrames[size_t(track - 1)]; }

// Gives each test one drive holding the six-track disc, a play clock that moves only when the test
// advances it, and recorded message boxes. The device itself lives outside the fixture and is
// reached through command strings, so it has to be reset between tests.
class SimulatedCd : public ::testing::Test {
 protected:
  // The constructor body runs after the members are made, so the simulated backend is in place
  // when the drive is added to it.
  SimulatedCd() { discs->addDrive("/sim/cd0/", sixTracks()); }
  // The body runs before the members are destroyed, so the device is reset while the clock and the
  // disc still exist.
  ~SimulatedCd() override { Reset(); }

  // A query as the program sends it: a reply buffer of `length` characters.
  std::string query(const std::string& command, int length = 30) {
    // A failed command leaves the buffer alone, so after a failure the caller gets this empty
    // string back along with the reported error.
    std::string reply;
    const int32_t rc = SendString(command, &reply, length);
    EXPECT_EQ(rc, Ok) << command << ": " << ErrorText(rc);
    return reply;
  }
  // Sends without a reply buffer and keeps the result, so that openTmsf can print the error text
  // that belongs to it.
  int32_t send(const std::string& command) { return last_ = SendString(command); }

  // The usual start of a test: device open under the alias "cd", stopped at the start of track 1,
  // positions read as track:minute:second:frame. A failed ASSERT leaves only this helper, not the
  // test that called it.
  void openTmsf() {
    ASSERT_EQ(send("open cdaudio alias cd wait shareable"), Ok) << ErrorText(last_);
    ASSERT_EQ(send("set cd time format tmsf wait"), Ok);
  }

  // Members are destroyed in reverse order, so the disc declared first is the last to go.
  cd::ScopedSimulation discs;
  dialogs::ScopedSimulation boxes;
  ScopedSimulation clock;  // made last, so it closes the device before the disc goes
  int32_t last_ = Ok;
};

// Every reply of the device, read through buffers of 30 and of 40 characters, in each time
// format, stopped, playing, held and played on.
TEST_F(SimulatedCd, EveryReplyInEachTimeFormatThroughBuffersOf30And40) {
  // One command of the script, sent after its virtual time has passed, with the exact reply
  // expected.
  struct Step {
    const char* command;
    int advanceMs;      // virtual time that passes before the command
    const char* reply;  // nullptr: a command without a reply
  };
  // The rows form one session, so their order matters: each reply depends on the state left by the
  // rows before it. The sound runs for 62 s from the start of track 2 at frame 13650, which gives
  // frame 18300: 02:01:02:00 in tmsf, 04:04:00 in msf and 244000 in milliseconds. The whole disc
  // is 53785 frames, that is 717 s and 10 frames, and those 10 frames make the 133 ms in 717133.
  // Time that passes while stopped or paused does not move the position.
  const Step steps[] = {
      {"open cdaudio alias cd wait shareable", 0, nullptr},
      {"status cd media present", 0, "true"},
      {"status cd ready", 0, "true"},
      {"status cd time format", 0, "msf"},
      {"status cd position", 0, "00:02:00"},
      {"status cd mode", 0, "stopped"},
      {"set cd time format tmsf wait", 0, nullptr},
      {"status cd time format", 0, "tmsf"},
      {"status cd position", 0, "01:00:00:00"},
      {"status cd number of tracks wait", 0, "6"},
      {"status cd length track 1", 0, "03:00:00"},
      {"status cd length track 2", 0, "04:07:00"},
      {"status cd length track 5", 0, "02:00:10"},
      {"status cd length track 6", 0, "01:20:00"},
      {"status cd length", 0, "11:57:10"},
      {"status cd position track 5", 0, "05:00:00:00"},
      {"status cd start position", 0, "01:00:00:00"},
      {"status cd current track", 0, "1"},
      {"seek cd to  2", 0, nullptr},
      {"status cd position", 0, "02:00:00:00"},
      {"status cd mode", 5000, "stopped"},
      {"status cd position", 0, "02:00:00:00"},  // a seek does not start the sound
      {"play cd", 0, nullptr},
      {"status cd mode", 0, "playing"},
      {"status cd position", 62000, "02:01:02:00"},
      {"status cd current track", 0, "2"},
      {"pause cd", 0, nullptr},
      {"status cd mode", 0, "paused"},
      {"status cd position", 9000, "02:01:02:00"},
      {"set cd time format msf", 0, nullptr},
      {"status cd position", 0, "04:04:00"},
      {"status cd length track 2", 0, "04:07:00"},
      {"status cd length", 0, "11:57:10"},
      {"set cd time format milliseconds", 0, nullptr},
      {"status cd time format", 0, "milliseconds"},
      {"status cd position wait", 0, "244000"},
      {"status cd position track 2", 0, "182000"},
      {"status cd length track 2", 0, "247000"},
      {"status cd length", 0, "717133"},
      {"status cd start position", 0, "2000"},
      {"set cd time format tmsf", 0, nullptr},
      {"play cd", 0, nullptr},  // goes on where it was held
      {"status cd position", 1000, "02:01:03:00"},
      {"stop cdaudio", 0, nullptr},
      {"status cd mode", 3000, "stopped"},
      {"status cd position", 0, "02:01:03:00"},
      {"status cd number of tracks", 0, "6"},
  };
  for (int length : {30, 40}) {
    SCOPED_TRACE(length);
    for (const Step& s : steps) {
      clock->advance(s.advanceMs);
      // Preset to a text that no row expects, so a command that succeeds without writing its reply
      // is caught.
      std::string reply = "unchanged";
      const int32_t rc = SendString(s.command, s.reply ? &reply : nullptr, length);
      // Stops at the first failing command, because the rows after it would be checked against the
      // wrong state.
      ASSERT_EQ(rc, Ok) << s.command << ": " << ErrorText(rc);
      if (s.reply) {
        EXPECT_EQ(reply, s.reply) << s.command;
      }
    }
    // The second pass starts from a closed device, so its first rows again find the format msf and
    // the position 00:02:00.
    ASSERT_EQ(send("close all"), Ok);
  }
  EXPECT_TRUE(boxes->calls.empty());
}

// The length counts characters of the reply: "01:00:00:00" cut to 5 is "01:00", and a length of 0
// gives an empty string. A cut reply still counts as success.
TEST_F(SimulatedCd, RepliesAreCutToTheCallersLengthAndFailuresLeaveTheBufferAlone) {
  openTmsf();
  std::string reply;
  ASSERT_EQ(SendString("status cd position", &reply, 5), Ok);
  EXPECT_EQ(reply, "01:00");
  ASSERT_EQ(SendString("status cd media present", &reply, 2), Ok);
  EXPECT_EQ(reply, "tr");
  ASSERT_EQ(SendString("status cd position", &reply, 0), Ok);
  EXPECT_EQ(reply, "");
  // Filled with blanks, as a caller with a fixed buffer would have it, to show that a failing
  // query writes nothing, not even an empty string.
  reply = std::string(30, ' ');
  EXPECT_EQ(SendString("status cd length track 9", &reply, 30), OutOfRange);
  EXPECT_EQ(reply, std::string(30, ' '));
}

// Letter case is ignored in keywords, in the device name and in the alias. The double blank in the
// seek and the runs of blanks in one query also show that any number of blanks separates words.
TEST_F(SimulatedCd, KeywordsAndNamesInAnyLetterCase) {
  ASSERT_EQ(send("Open CDAudio Alias CD Wait Shareable"), Ok);
  ASSERT_EQ(send("SET cd TIME FORMAT TMSF"), Ok);
  ASSERT_EQ(send("SEEK CD TO  3"), Ok);
  // The last spelling addresses the device by its own name, cdaudio, which works beside the alias.
  for (const char* q : {"status cd position", "STATUS CD POSITION", "Status Cd Position Wait",
                        "sTaTuS   cD   pOsItIoN", "status CDAUDIO position"})
    EXPECT_EQ(query(q), "03:00:00:00") << q;
  ASSERT_EQ(send("PLAY Cd"), Ok);
  clock->advance(1000);
  ASSERT_EQ(send("Stop cd"), Ok);  // the transport's stop
  EXPECT_EQ(query("status cd mode"), "stopped");
  EXPECT_EQ(query("status cd position"), "03:00:01:00");
  ASSERT_EQ(send("CLOSE ALL"), Ok);
  // After the close the alias is unknown again, so the same query that worked above now fails.
  EXPECT_EQ(send("status cd position"), NotOpen);
}

// The main window's start of track 5, string by string, through the program's own sender.
TEST_F(SimulatedCd, StartingTrack5SendsTheStringsAndPlaysFromItsStartToTheEndOfTheDisc) {
  // A lambda, because the same sequence is sent twice: first with no device open, then with the
  // device left over from the first round.
  auto playTrack5 = [&] {
    EXPECT_TRUE(MCIbas::SendCommand("close all", false));
    EXPECT_TRUE(MCIbas::SendCommand("open cdaudio alias cd wait shareable", true));
    EXPECT_TRUE(MCIbas::SendCommand("set cd time format tmsf wait", true));
    std::string reply(30, ' ');
    ASSERT_EQ(SendString("status cd media present", &reply, 30), Ok);
    EXPECT_EQ(reply, "true");
    EXPECT_TRUE(MCIbas::SendCommand("seek cd to  5", true));
    EXPECT_TRUE(MCIbas::SendCommand("play cd", true));
    EXPECT_EQ(MCIbas::LastResult(), Ok);
  };
  playTrack5();
  // Compared before any further query, since the list records every command string, status queries
  // included.
  EXPECT_EQ(clock->commands(),
            (std::vector<std::string>{"close all", "open cdaudio alias cd wait shareable",
                                      "set cd time format tmsf wait", "status cd media present",
                                      "seek cd to  5", "play cd"}));
  // "play cd" gives no end, so the span runs from the start of track 5 at frame 38925 to the
  // lead-out, not to the end of the track.
  EXPECT_EQ(clock->calls(), (std::vector<std::string>{
                                "play /sim/cd0/ " + std::to_string(startOf(5)) + "-53935"}));
  EXPECT_EQ(query("status cd position"), "05:00:00:00");
  clock->advance(3000);
  EXPECT_EQ(query("status cd position"), "05:00:03:00");
  // The disc plays on past the track: the next status tick sees track 6.
  clock->advance(118000);
  // 121 s have been played, which is 9075 frames. Track 5 holds 9010 of them, so track 6 is 65
  // frames in.
  EXPECT_EQ(query("status cd position"), "06:00:00:65");
  EXPECT_EQ(query("status cd mode"), "playing");
  // ... and stops at the end of the disc.
  clock->advance(80000);
  EXPECT_EQ(query("status cd mode"), "stopped");
  // The last advance goes beyond the disc: 65 frames plus 80 s is 6065, and track 6 has 6000. The
  // position is held at the lead-out, which reads as the full length of the last track.
  EXPECT_EQ(query("status cd position"), "06:01:20:00");

  // Starting it again closes the device and opens it afresh.
  clock->clear();
  playTrack5();
  // This time "close all" finds an open device, so the player is closed before the new play. In
  // the first round there was nothing to close.
  EXPECT_EQ(clock->calls(), (std::vector<std::string>{
                                "close", "play /sim/cd0/ " + std::to_string(startOf(5)) + "-53935"}));
  EXPECT_TRUE(boxes->calls.empty());
}

// The transport's step back: 10 s before a position of 4000 ms is off the disc. The device says
// so, nothing moves, and the time format goes back to tmsf.
TEST_F(SimulatedCd, SteppingBackBeforeTheStartOfTheDiscFailsAndNothingMoves) {
  openTmsf();
  ASSERT_EQ(send("play cd"), Ok);
  // Sound starts at 2000 ms, the position of frame 150, so two seconds of play give the 4000 read
  // below.
  clock->advance(2000);
  clock->clear();
  EXPECT_TRUE(MCIbas::SendCommand("set cd time format milliseconds", true));
  std::string reply(40, ' ');
  ASSERT_EQ(SendString("status cd position wait", &reply, 40), Ok);
  EXPECT_EQ(reply, "4000");
  const long p = std::stol(reply);
  const int32_t rc = SendString("play cd from " + std::to_string(p - 10 * 1000));
  // 4000 less 10000 is -6000. The text names that value together with the limits of the disc in
  // the current format: 150 frames are 2000 ms and 53935 frames are 719133 ms.
  EXPECT_EQ(rc, OutOfRange);
  EXPECT_EQ(ErrorText(rc),
            "The position \"-6000\" is not on the disc in /sim/cd0/, which runs from 2000 to 719133.");
  EXPECT_TRUE(MCIbas::SendCommand("set cd time format tmsf", true));
  EXPECT_EQ(query("status cd time format"), "tmsf");
  EXPECT_EQ(query("status cd mode"), "playing");
  EXPECT_EQ(query("status cd position"), "01:00:02:00");
  clock->advance(1000);
  EXPECT_EQ(query("status cd position"), "01:00:03:00");
  EXPECT_EQ(clock->calls(), std::vector<std::string>{});  // the player was never touched
  EXPECT_TRUE(boxes->calls.empty());
}

// Millisecond positions count across the whole disc, so a step needs no track arithmetic. From
// 177000 the step goes to 187000; track 2 starts at 182000, which leaves 5 s into it.
TEST_F(SimulatedCd, SteppingForwardCrossesIntoTheNextTrack) {
  openTmsf();
  ASSERT_EQ(send("play cd"), Ok);
  clock->advance(175000);  // 2:55 into track 1 of 3:00
  ASSERT_EQ(send("set cd time format milliseconds"), Ok);
  const long p = std::stol(query("status cd position wait", 40));
  EXPECT_EQ(p, 177000);
  ASSERT_EQ(SendString("play cd from " + std::to_string(p + 10 * 1000)), Ok);
  ASSERT_EQ(send("set cd time format tmsf"), Ok);
  EXPECT_EQ(query("status cd position"), "02:00:05:00");
  EXPECT_EQ(query("status cd mode"), "playing");
}

// Positions off the disc, and a "to" before the "from": a failure that moves nothing.
TEST_F(SimulatedCd, PositionsOffTheDiscAreRefusedAndNothingMoves) {
  struct Case {
    const char* format;
    const char* command;
  };
  // Many rows sit just outside a limit. In msf, 00:01:74 is frame 149, one before the disc begins,
  // and 12:00:00 is frame 54000, beyond the lead-out at 53935. 6:01:20 is the lead-out itself,
  // from which nothing is left to play, and "2 to 2" is an empty span. The 23-digit number does
  // not fit in 64 bits, and the last row is the largest signed 64-bit value, so reading and
  // scaling must not wrap round into a valid position.
  const Case cases[] = {
      {"tmsf", "play cd from 7"},          {"tmsf", "play cd from 0"},
      {"tmsf", "play cd from -1"},         {"tmsf", "seek cd to 7"},
      {"tmsf", "seek cd to  0"},           {"tmsf", "play cd from 6:01:20"},  // the end of the disc
      {"tmsf", "play cd from 6:01:21"},    {"tmsf", "play cd from 3 to 2"},
      {"tmsf", "play cd from 2 to 2"},     {"tmsf", "play cd from 1 to 7"},
      {"tmsf", "status cd length track 7"}, {"tmsf", "status cd length track 0"},
      {"tmsf", "status cd position track 99"},
      {"msf", "play cd from 00:01:74"},    {"msf", "play cd from 12:00:00"},
      {"milliseconds", "play cd from -6000"}, {"milliseconds", "play cd from 1999"},
      {"milliseconds", "play cd from 719200"}, {"milliseconds", "play cd from 99999999999999999999999"},
      {"milliseconds", "seek cd to 9223372036854775807"},
  };
  openTmsf();
  ASSERT_EQ(send("seek cd to  2"), Ok);
  ASSERT_EQ(send("play cd"), Ok);
  clock->advance(7000);
  clock->clear();
  // The clock stands still during the loop, so after every refused command the position must still
  // be exactly 7 s into track 2.
  for (const Case& c : cases) {
    ASSERT_EQ(send(std::string("set cd time format ") + c.format), Ok);
    EXPECT_EQ(send(c.command), OutOfRange) << c.command;
    EXPECT_FALSE(ErrorText(OutOfRange).empty());
    ASSERT_EQ(send("set cd time format tmsf"), Ok);
    EXPECT_EQ(query("status cd mode"), "playing") << c.command;
    EXPECT_EQ(query("status cd position"), "02:00:07:00") << c.command;
  }
  EXPECT_EQ(clock->calls(), std::vector<std::string>{});
}

// The position after "to" is the end of the span and is not played: "from 3 to 4" covers frames
// 32175 to 34425, which is track 3 alone.
TEST_F(SimulatedCd, PlayingASpanStopsAtItsEnd) {
  openTmsf();
  ASSERT_EQ(send("play cd from 3 to 4"), Ok);
  EXPECT_EQ(clock->calls(), (std::vector<std::string>{"play /sim/cd0/ " + std::to_string(startOf(3)) + "-" +
                                                      std::to_string(startOf(4))}));
  clock->advance(29000);
  EXPECT_EQ(query("status cd position"), "03:00:29:00");
  // 34 s have passed for a span of 30 s. The position stays at the span's end, which reads as the
  // start of track 4.
  clock->advance(5000);
  EXPECT_EQ(query("status cd mode"), "stopped");
  EXPECT_EQ(query("status cd position"), "04:00:00:00");
  // Played out: "play cd" from there plays on to the end of the disc.
  ASSERT_EQ(send("play cd"), Ok);
  EXPECT_EQ(clock->calls().back(), "play /sim/cd0/ " + std::to_string(startOf(4)) + "-53935");
}

// Each failure returns its code and keeps a text that quotes the offending word. ErrorText gives
// that text when asked for the code of the last failure, so it has to be read before the next
// command fails.
TEST_F(SimulatedCd, CommandsTheDeviceDoesNotUnderstandSaySo) {
  struct Case {
    const char* command;
    int32_t code;
    const char* text;
  };
  const Case cases[] = {
      {"", UnknownCommand, "An empty command was sent to the CD device."},
      {"eject cd", UnknownCommand, "\"eject cd\" is not a command of the CD device."},
      {"play cd from x", BadParameter, "\"x\" is not a position in the time format tmsf."},
      {"play cd from 1:2:3:4:5", BadParameter, "\"1:2:3:4:5\" is not a position in the time format tmsf."},
      {"play cd backwards", BadParameter, "\"backwards\" is not understood in \"play cd backwards\"."},
      {"set cd time format hours", BadParameter, "\"hours\" is not a time format (tmsf, msf or milliseconds)."},
      {"set cd door open", BadParameter,
       "\"set cd door open\" is not a setting of the CD device; it knows the time format only."},
      {"status cd colour", BadParameter, "\"colour\" is not a status item of the CD device."},
      {"seek cd", BadParameter, "\"seek cd\" does not say where to seek (\"to\" and a position)."},
      {"status cd length track two", BadParameter, "\"two\" is not a track number."},
      {"status dvd position", NotOpen, "The device \"dvd\" is not open."},
      {"pause", BadParameter, "\"pause\" names no device."},
      {"open waveaudio alias w", BadParameter,
       "The device \"waveaudio\" cannot be opened: only the CD device (\"cdaudio\") is known."},
      {"open cdaudio alias cd2", AlreadyOpen, "The CD device is open already, under the name \"cd\"."},
  };
  // The table needs an open device in tmsf: the format is named in two of the texts, and the last
  // row is refused because the alias "cd" is in use.
  openTmsf();
  for (const Case& c : cases) {
    EXPECT_EQ(send(c.command), c.code) << c.command;
    EXPECT_EQ(ErrorText(c.code), c.text) << c.command;
  }
  // A general text for a code that is not the last failure's.
  EXPECT_EQ(ErrorText(NoMedia), "There is no disc in the CD drive.");
  // None of the refused commands has moved the disc.
  EXPECT_EQ(query("status cd position"), "01:00:00:00");
}

// On a held disc "play cd" without a position acts like "resume cd": the player is resumed where
// it stands and no new span is started.
TEST_F(SimulatedCd, PauseHoldsThePositionAndPlayOrResumeGoOn) {
  openTmsf();
  ASSERT_EQ(send("play cd"), Ok);
  clock->advance(2000);
  ASSERT_EQ(send("pause cd"), Ok);
  clock->advance(5000);
  EXPECT_EQ(query("status cd position"), "01:00:02:00");
  ASSERT_EQ(send("resume cd"), Ok);
  clock->advance(1000);
  EXPECT_EQ(query("status cd position"), "01:00:03:00");
  ASSERT_EQ(send("pause cd"), Ok);
  ASSERT_EQ(send("pause cd"), Ok);  // pausing a held disc changes nothing
  ASSERT_EQ(send("play cd"), Ok);
  clock->advance(1000);
  EXPECT_EQ(query("status cd position"), "01:00:04:00");
  // Two plays and three pauses were sent, but the list holds one play and two pauses. The second
  // "pause cd" never reached the player, and the last "play cd" arrived as a resume.
  EXPECT_EQ(clock->calls(), (std::vector<std::string>{"play /sim/cd0/ 150-53935", "pause", "resume", "pause",
                                                      "resume"}));
}

// The reason given by the player is put behind the device's own words and shown in one box,
// because the sender was called with true. The device stays open, stopped at its old position.
TEST_F(SimulatedCd, AnEngineThatCannotStartIsAFailureThatSaysWhy) {
  openTmsf();
  clock->failNextPlay("the media engine library (libmpv) is not available.");
  EXPECT_FALSE(MCIbas::SendCommand("play cd", true));
  ASSERT_EQ(boxes->messages().size(), 1u);
  EXPECT_EQ(boxes->messages()[0],
            "The CD in /sim/cd0/ cannot be played: the media engine library (libmpv) is not available.");
  EXPECT_EQ(query("status cd mode"), "stopped");
  EXPECT_EQ(query("status cd position"), "01:00:00:00");
}

// The stop without flags: no box ever, the device stays open.
TEST_F(SimulatedCd, StopDiscStopsWithoutABoxAndLeavesTheDeviceOpen) {
  StopDisc();  // nothing open: both commands fail, silently
  EXPECT_EQ(MCIbas::LastResult(), NotOpen);
  openTmsf();
  ASSERT_EQ(send("play cd"), Ok);
  clock->advance(4000);
  clock->clear();
  StopDisc();
  // The list was cleared after the play, so these two strings are all that StopDisc sends, in this
  // order.
  EXPECT_EQ(clock->commands(), (std::vector<std::string>{"pause cd", "stop cdaudio"}));
  EXPECT_EQ(MCIbas::LastResult(), Ok);
  EXPECT_EQ(query("status cd mode"), "stopped");
  EXPECT_EQ(query("status cd position"), "01:00:04:00");
  // The position read 4 s later is the same, so the sound has really ended and is not just
  // reported as stopped.
  clock->advance(4000);
  EXPECT_EQ(query("status cd position"), "01:00:04:00");
  EXPECT_TRUE(boxes->calls.empty());
}

// The drive is the one the caller names (the folder of the track played), else the first.
TEST_F(SimulatedCd, TheDriveIsTheOneNamedElseTheFirst) {
  // Two tracks of 4500 frames, one minute each, so the track count tells which of the two drives
  // was opened.
  cd::SimulatedDisc two;
  two.trackStartFrames = {150, 4650};
  two.leadOutFrame = 9150;
  discs->addDrive("/sim/cd1/", two);

  // UseDrive is called before each open, since it is the open that picks the drive. The path of a
  // track, the folder alone and an empty path are tried in turn.
  UseDrive("/sim/cd1/Track02.cda");
  ASSERT_EQ(send("open cdaudio alias cd wait shareable"), Ok);
  EXPECT_EQ(query("status cd number of tracks"), "2");
  ASSERT_EQ(send("play cd"), Ok);
  EXPECT_EQ(clock->calls().back(), "play /sim/cd1/ 150-9150");
  ASSERT_EQ(send("close all"), Ok);

  UseDrive("/sim/cd1/");
  ASSERT_EQ(send("open cdaudio alias cd"), Ok);
  EXPECT_EQ(query("status cd number of tracks"), "2");
  ASSERT_EQ(send("close cd"), Ok);

  UseDrive("");
  ASSERT_EQ(send("open cdaudio alias cd"), Ok);
  EXPECT_EQ(query("status cd number of tracks"), "6");
  ASSERT_EQ(send("close cdaudio"), Ok);

  UseDrive("/home/user/Music/song.mp3");
  // A path outside the drives is an error. The device does not fall back to the first drive, as it
  // does for the empty path.
  EXPECT_EQ(send("open cdaudio alias cd"), NoDrive);
  EXPECT_EQ(ErrorText(NoDrive),
            "The CD drive of \"/home/user/Music/song.mp3\" cannot be opened: it is not in a CD drive.");
  EXPECT_EQ(send("status cd position"), NotOpen);
}

// An empty drive is not a failure to open: presence and mode can be asked, while whatever needs
// the table of contents fails with NoMedia.
TEST_F(SimulatedCd, ADriveWithoutADiscOpensAndSaysSoOnEveryUseOfTheDisc) {
  discs->setDisc("/sim/cd0/", std::nullopt);
  ASSERT_EQ(send("open cdaudio alias cd wait shareable"), Ok);
  EXPECT_EQ(query("status cd media present"), "false");
  EXPECT_EQ(query("status cd mode"), "not ready");
  for (const char* c : {"seek cd to  5", "play cd", "status cd position", "status cd number of tracks wait",
                        "status cd length track 1"}) {
    EXPECT_EQ(send(c), NoMedia) << c;
    EXPECT_EQ(ErrorText(NoMedia), "There is no disc in the drive /sim/cd0/.") << c;
  }
  EXPECT_EQ(send("pause cd"), Ok);  // nothing plays, nothing to stop
  EXPECT_EQ(send("stop cdaudio"), Ok);
  EXPECT_TRUE(clock->calls().empty());
}

// No drive at all: the open fails with a reply that says so, shown once by the sender, and the
// program goes on.
TEST_F(SimulatedCd, NoDriveIsOneBoxAndTheProgramGoesOn) {
  // Takes the place of the fixture's drives for the rest of the test, which is why the open finds
  // none.
  cd::ScopedSimulation none;  // a machine without a CD drive
  // With nothing open "close all" still succeeds, unlike commands that name a device.
  EXPECT_TRUE(MCIbas::SendCommand("close all", false));
  EXPECT_FALSE(MCIbas::SendCommand("open cdaudio alias cd wait shareable", true));
  EXPECT_EQ(MCIbas::LastResult(), NoDrive);
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].kind, "MsgBox");
  EXPECT_EQ(boxes->calls[0].prompt, "The CD device cannot be opened: no CD drive was found.");
  EXPECT_EQ(boxes->calls[0].style, dialogs::OKOnly);
  EXPECT_EQ(boxes->calls[0].title, "");  // the program's title
  std::string reply = "unread";
  EXPECT_EQ(SendString("status cd media present", &reply, 30), NotOpen);
  EXPECT_EQ(reply, "unread");
  // Both of its commands fail here, yet the count of boxes stays at one.
  StopDisc();
  EXPECT_EQ(boxes->calls.size(), 1u);
  EXPECT_TRUE(clock->calls().empty());
}

// The table of contents is read when the device opens, never by a query.
class CountingDiscs : public cd::SimulatedBackend {
 public:
  // Counts the call, then lets the simulation do the reading. The result may be empty, for a drive
  // without a disc, so it is tested before a track is marked as data.
  std::optional<cd::Toc> readToc(const std::string& drive, std::string* error) override {
    ++reads;
    auto toc = SimulatedBackend::readToc(drive, error);
    if (toc && dataTrack > 0) toc->audio[size_t(dataTrack - 1)] = false;
    return toc;
  }
  int reads = 0;
  // The track to mark as data, counted from 1; 0 marks none. It must not exceed the number of
  // tracks on the disc, as the index is not checked.
  int dataTrack = 0;
};

TEST(CdTableOfContents, ReadOncePerOpenNotPerQuery) {
  auto owned = std::make_unique<CountingDiscs>();
  // Kept because the pointer is moved into cd::exchange below. The reference holds until the
  // backend is exchanged again at the end.
  CountingDiscs& discs = *owned;
  discs.addDrive("/sim/cd0/", sixTracks());
  auto previous = cd::exchange(std::move(owned));
  {
    // The inner block ends the clock, and with it the device, before the counting backend is taken
    // out.
    ScopedSimulation clock;
    ASSERT_EQ(SendString("open cdaudio alias cd wait shareable"), Ok);
    ASSERT_EQ(SendString("set cd time format tmsf wait"), Ok);
    std::string reply;
    for (int i = 0; i < 10; ++i) {
      ASSERT_EQ(SendString("status cd position", &reply, 30), Ok);
      ASSERT_EQ(SendString("status cd number of tracks wait", &reply, 30), Ok);
      for (int t = 1; t <= 6; ++t) ASSERT_EQ(SendString("status cd length track " + std::to_string(t), &reply, 30), Ok);
      ASSERT_EQ(SendString("status cd media present", &reply, 30), Ok);
    }
    ASSERT_EQ(SendString("play cd from 2 to 3"), Ok);
    // Ninety queries and one play have been sent since the open, and all of them were served from
    // the one reading.
    EXPECT_EQ(discs.reads, 1);
    ASSERT_EQ(SendString("close all"), Ok);
    ASSERT_EQ(SendString("open cdaudio alias cd wait shareable"), Ok);
    EXPECT_EQ(discs.reads, 2);

    // A data track is not played.
    discs.dataTrack = 3;
    // The mark takes effect only when the table is read, so the device has to be closed and opened
    // again.
    ASSERT_EQ(SendString("close all"), Ok);
    ASSERT_EQ(SendString("open cdaudio alias cd"), Ok);
    ASSERT_EQ(SendString("set cd time format tmsf"), Ok);
    EXPECT_EQ(SendString("play cd from 3"), NotAudio);
    EXPECT_EQ(ErrorText(NotAudio), "Track 3 of the disc in /sim/cd0/ holds data, not sound.");
    // The disc as a whole stays playable: a span that starts behind the data track is accepted.
    EXPECT_EQ(SendString("play cd from 4"), Ok);
  }
  // Puts the earlier backend back for the tests that follow. The counting one is returned and
  // destroyed here, so discs must not be used after this.
  cd::exchange(std::move(previous));
}

}  // namespace
}  // namespace vyro::mci
