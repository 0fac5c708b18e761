// The MPRIS service on a private session bus, over a stand-in player: what a client sees of
// the two interfaces, which calls reach the player, and the signals the service sends.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDBusVariant>
#include <string>
#include <vector>

#include "platform/desktop/mpris_service.h"
#include "tests/gui/support/private_bus.h"
#include "tests/support/wait_until.h"

namespace {

// A Qt message handler is a plain function pointer and cannot capture, so the count lives at file
// level; a test sets it to 0 before it installs the handler.
int qtMessages = 0;
void CountQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {
  ++qtMessages;
}

const QString kService = "org.mpris.MediaPlayer2.velora";
const QString kPath = "/org/mpris/MediaPlayer2";
const QString kRoot = "org.mpris.MediaPlayer2";
const QString kPlayer = "org.mpris.MediaPlayer2.Player";

// A player that shows `status` and writes down every call it gets.
struct FakePlayer {
  // Read again on each Status call, so a test changes what the service sees by writing here, with
  // no need to restart it.
  TMprisStatus status;
  // Calls in the order they came, arguments written into the text, so one comparison checks order,
  // count and values together.
  std::vector<std::string> calls;

  // Each callback holds this object's address, so the FakePlayer must stay where it is and outlive
  // the service that was given the result.
  TMprisPlayer Player() {
    TMprisPlayer player;
    player.Status = [this] { return status; };
    // The inner lambda copies Call, because the parameter of note is gone by the time the service
    // runs the callback.
    auto note = [this](std::string Call) { return [this, Call] { calls.push_back(Call); }; };
    player.Raise = note("Raise");
    player.Quit = note("Quit");
    player.Play = note("Play");
    player.Pause = note("Pause");
    player.PlayPause = note("PlayPause");
    player.Stop = note("Stop");
    player.Next = note("Next");
    player.Previous = note("Previous");
    player.Seek = [this](int64_t Offset) { calls.push_back("Seek " + std::to_string(Offset)); };
    player.SetPosition = [this](const std::string& Id, int64_t Position) {
      calls.push_back("SetPosition " + Id + " " + std::to_string(Position));
    };
    player.SetLoopStatus = [this](const std::string& Loop) { calls.push_back("Loop " + Loop); };
    player.SetShuffle = [this](bool On) { calls.push_back(On ? "Shuffle on" : "Shuffle off"); };
    return player;
  }
};

class MprisService : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no test goes on without a bus.
    if (!bus.Running()) GTEST_SKIP() << "no dbus-daemon";
    // The fields are id, number, length in microseconds (8'000'000 is 8 seconds), title, artists,
    // album, album artists and cover path. The blank and '#' in the path are there for the
    // escaping check in MetadataWithItsTypes.
    status().Track = {"/org/velora/track/2", 2,          8'000'000,    "Second",
                      {"Someone"},           "An album", {"The band"}, "/cache/a cover#1.png"};
  }

  TMprisStatus& status() { return fake.status; }

  void StartService() {
    service = TMprisService::Start(fake.Player());
    ASSERT_NE(service, nullptr);
  }

  // Calls Method on the service and waits for its answer: the service answers from this
  // thread's event loop, so the call must not block it.
  QDBusMessage Call(const QString& Interface, const QString& Method,
                    const QList<QVariant>& Arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, Interface, Method);
    message.setArguments(Arguments);
    QDBusPendingCall pending = bus.Client().asyncCall(message);
    HandleMessagesUntil([&] { return pending.isFinished(); },
                        "the answer to " + Method.toStdString());
    return pending.reply();
  }

  // Properties.Get wraps its answer in a D-Bus variant, which is taken off here so that tests
  // compare the plain value. An error reply fails the test with the bus's own message, but the
  // test goes on.
  QVariant Get(const QString& Interface, const QString& Name) {
    const QDBusMessage reply = Call("org.freedesktop.DBus.Properties", "Get", {Interface, Name});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return reply.arguments().value(0).value<QDBusVariant>().variant();
  }

  // The PropertiesChanged and Seeked signals seen so far, after a round trip to the service
  // (a signal sent before its answer arrives before the answer).
  QList<QDBusMessage> SignalsSoFar() {
    bus.RoundTrip(kService);
    return bus.Signals();
  }

  // The order matters: members are destroyed from last to first, so the service goes while the
  // player its callbacks point into, and the bus, still exist.
  PrivateBus bus;
  FakePlayer fake;
  std::unique_ptr<TMprisService> service;
};

TEST_F(MprisService, NoneWithoutABusOrWithNobodyThereAndNothingSaid) {
  // Counted from before the first Start, so that a warning Qt prints about either failed
  // connection would show up in the check at the end.
  qtMessages = 0;
  const QtMessageHandler earlier = qInstallMessageHandler(CountQtMessage);
  {
    ScopedEnv none("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    EXPECT_EQ(TMprisService::Start(fake.Player()), nullptr);
  }
  {
    // The folder is empty, so the address is well formed but no socket exists at it; the case
    // above has no address at all.
    TempDir nobody;
    ScopedEnv gone("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + nobody.path() + "/bus");
    EXPECT_EQ(TMprisService::Start(fake.Player()), nullptr);
  }
  // Put back before the checks, since the handler is process-wide and would otherwise swallow the
  // messages of later tests.
  qInstallMessageHandler(earlier);
  EXPECT_EQ(qtMessages, 0);
  EXPECT_TRUE(fake.calls.empty());
}

TEST_F(MprisService, NoneWhileAnotherHoldsTheName) {
  // The test's own client takes the name first, so Start must give null. Once the name is
  // released, StartService shows that the refused attempt left nothing behind that blocks a later
  // one.
  ASSERT_TRUE(bus.Client().registerService(kService));
  EXPECT_EQ(TMprisService::Start(fake.Player()), nullptr);
  bus.Client().unregisterService(kService);
  StartService();
}

TEST_F(MprisService, TheNameGoesWithTheService) {
  StartService();
  // The bus daemon answers this question, not the service, so a blocking call cannot wait on this
  // thread's own event loop.
  EXPECT_TRUE(bus.Client().interface()->isServiceRegistered(kService).value());
  service.reset();
  EXPECT_FALSE(bus.Client().interface()->isServiceRegistered(kService).value());
}

TEST_F(MprisService, RootProperties) {
  // The desktop file name belongs to the whole application, so it is kept here and put back after
  // DesktopEntry has been read.
  const QString entry = QGuiApplication::desktopFileName();
  QGuiApplication::setDesktopFileName("org.example.player-under-test");
  StartService();
  EXPECT_EQ(Get(kRoot, "Identity"), "Velora");
  EXPECT_EQ(Get(kRoot, "DesktopEntry"), "org.example.player-under-test");
  QGuiApplication::setDesktopFileName(entry);
  EXPECT_EQ(Get(kRoot, "CanQuit"), true);
  EXPECT_EQ(Get(kRoot, "CanRaise"), true);
  EXPECT_EQ(Get(kRoot, "HasTrackList"), false);
  EXPECT_EQ(Get(kRoot, "SupportedUriSchemes").toStringList(), QStringList());
  EXPECT_EQ(Get(kRoot, "SupportedMimeTypes").toStringList(), QStringList());
}

TEST_F(MprisService, PlayerPropertiesFromThePlayersStatus) {
  status().PlaybackStatus = "Playing";
  status().LoopStatus = "Track";
  status().Shuffle = true;
  status().CanGoNext = true;
  status().CanSeek = true;
  status().PositionUs = 3'000'000;
  StartService();

  EXPECT_EQ(Get(kPlayer, "PlaybackStatus"), "Playing");
  EXPECT_EQ(Get(kPlayer, "LoopStatus"), "Track");
  EXPECT_EQ(Get(kPlayer, "Shuffle"), true);
  EXPECT_EQ(Get(kPlayer, "Position").toLongLong(), 3'000'000);
  // toLongLong would convert a narrower integer as well, so the type is checked on its own.
  EXPECT_EQ(Get(kPlayer, "Position").metaType(), QMetaType::fromType<qlonglong>());
  // The flags expected to be false are those the test never set, so a property wired to the wrong
  // flag shows up.
  const std::pair<const char*, bool> flags[] = {
      {"CanGoNext", true}, {"CanGoPrevious", false}, {"CanPlay", false},
      {"CanPause", false}, {"CanSeek", true},        {"CanControl", false},
  };
  for (const auto& [name, value] : flags)
    EXPECT_EQ(Get(kPlayer, name), value) << name;
  EXPECT_EQ(Get(kPlayer, "Rate"), 1.0);
}

// The types matter to clients: the track id is an object path, the length a 64-bit integer,
// the artists a list of texts.
TEST_F(MprisService, MetadataWithItsTypes) {
  StartService();
  // Qt leaves a map nested in a variant undecoded, as a QDBusArgument, so it has to be streamed
  // out into a QVariantMap.
  const QDBusArgument argument = Get(kPlayer, "Metadata").value<QDBusArgument>();
  QVariantMap metadata;
  argument >> metadata;
  ASSERT_EQ(metadata.value("mpris:trackid").metaType(), QMetaType::fromType<QDBusObjectPath>());
  EXPECT_EQ(metadata.value("mpris:trackid").value<QDBusObjectPath>().path(), "/org/velora/track/2");
  EXPECT_EQ(metadata.value("mpris:length").metaType(), QMetaType::fromType<qlonglong>());
  EXPECT_EQ(metadata.value("mpris:length").toLongLong(), 8'000'000);
  EXPECT_EQ(metadata.value("xesam:trackNumber").metaType(), QMetaType::fromType<int>());
  EXPECT_EQ(metadata.value("xesam:trackNumber").toInt(), 2);
  EXPECT_EQ(metadata.value("xesam:title"), "Second");
  EXPECT_EQ(metadata.value("xesam:artist").toStringList(), QStringList{"Someone"});
  EXPECT_EQ(metadata.value("xesam:album"), "An album");
  EXPECT_EQ(metadata.value("xesam:albumArtist").toStringList(), QStringList{"The band"});
  // A file's address, its blank and '#' escaped.
  EXPECT_EQ(metadata.value("mpris:artUrl"), "file:///cache/a%20cover%231.png");

  // Without titles only what the track table gives; without a track nothing at all.
  status().Track = {"/org/velora/track/1", 1, 2'000'000, "", {}, "", {}, ""};
  QVariantMap bare;
  Get(kPlayer, "Metadata").value<QDBusArgument>() >> bare;
  // QVariantMap keeps its keys sorted, so this list is in alphabetical order. The new track shows
  // up without an Update, since each Get reflects the player's current status.
  EXPECT_EQ(bare.keys(), (QStringList{"mpris:length", "mpris:trackid", "xesam:trackNumber"}));
  status().Track = {};
  QVariantMap none;
  Get(kPlayer, "Metadata").value<QDBusArgument>() >> none;
  EXPECT_TRUE(none.isEmpty());
}

TEST_F(MprisService, EveryCallReachesThePlayer) {
  StartService();
  const std::pair<QString, const char*> plain[] = {
      {kRoot, "Raise"},       {kRoot, "Quit"},   {kPlayer, "Play"}, {kPlayer, "Pause"},
      {kPlayer, "PlayPause"}, {kPlayer, "Stop"}, {kPlayer, "Next"}, {kPlayer, "Previous"},
  };
  std::vector<std::string> expected;
  for (const auto& [interface, method] : plain) {
    // Each call is answered before the next is sent, which makes the order in the player's list
    // certain.
    EXPECT_EQ(Call(interface, method).type(), QDBusMessage::ReplyMessage) << method;
    expected.push_back(method);
  }
  // The argument must be a 64-bit integer, as D-Bus matches a method by its argument types. The
  // negative offset, 2.5 seconds back, must keep its sign.
  Call(kPlayer, "Seek", {QVariant::fromValue(qlonglong{-2'500'000})});
  Call(kPlayer, "SetPosition",
       {QVariant::fromValue(QDBusObjectPath("/org/velora/track/2")),
        QVariant::fromValue(qlonglong{4'000'000})});
  expected.insert(expected.end(), {"Seek -2500000", "SetPosition /org/velora/track/2 4000000"});
  EXPECT_EQ(fake.calls, expected);
}

TEST_F(MprisService, LoopStatusAndShuffleAreWritable) {
  StartService();
  // Set expects the value inside a variant, hence the QDBusVariant wrapper; a bare value would
  // give the call another signature.
  auto set = [&](const char* Name, const QVariant& Value) {
    const QDBusMessage reply = Call("org.freedesktop.DBus.Properties", "Set",
                                    {kPlayer, Name, QVariant::fromValue(QDBusVariant(Value))});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  };
  set("LoopStatus", "Playlist");
  set("Shuffle", true);
  set("Shuffle", false);
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"Loop Playlist", "Shuffle on", "Shuffle off"}));
}

TEST_F(MprisService, ChangesAreSignalledOnceAndOnlyThem) {
  StartService();
  service->Update();
  EXPECT_TRUE(SignalsSoFar().isEmpty()) << "nothing changed since the start";

  status().PlaybackStatus = "Playing";
  status().CanPause = true;
  // From 0 to 1 second while playing counts as ordinary progress, so it brings neither a Seeked
  // signal nor a Position entry among the changes.
  status().PositionUs = 1'000'000;
  service->Update();
  // The second Update finds the status it has already announced and must add no signal.
  service->Update();
  QList<QDBusMessage> seen = SignalsSoFar();
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].member(), "PropertiesChanged");
  EXPECT_EQ(seen[0].interface(), "org.freedesktop.DBus.Properties");
  EXPECT_EQ(seen[0].arguments().value(0), kPlayer);
  QVariantMap changed;
  seen[0].arguments().value(1).value<QDBusArgument>() >> changed;
  EXPECT_EQ(changed.keys(), (QStringList{"CanPause", "PlaybackStatus"}));
  EXPECT_EQ(changed.value("PlaybackStatus"), "Playing");

  // The next track: its metadata; the position alone is never signalled.
  bus.ClearSignals();
  status().Track = {"/org/velora/track/3", 3, 5'000'000, "", {}, "", {}, ""};
  // The position falls from 1 second to 0, which within one track would be a jump; as the track
  // changes too, only the metadata is signalled.
  status().PositionUs = 0;
  service->Update();
  status().PositionUs = 1'000'000;
  service->Update();
  seen = SignalsSoFar();
  ASSERT_EQ(seen.size(), 1);
  changed.clear();
  seen[0].arguments().value(1).value<QDBusArgument>() >> changed;
  EXPECT_EQ(changed.keys(), QStringList{"Metadata"});
}

// One move between two updates, in microseconds, and whether Seeked must follow; name becomes the
// end of the test's name.
struct JumpCase {
  const char* name;
  int64_t from, to;
  bool seeked;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MprisSeeked : public MprisService, public testing::WithParamInterface<JumpCase> {};

// Playing moves on by at most a second between two updates; any other move within the track
// is a jump, told with the new position.
TEST_P(MprisSeeked, WhenThePositionJumps) {
  status().PlaybackStatus = "Playing";
  // Set before the start, so that the service begins from this position and the single Update sees
  // exactly the move from `from` to `to`.
  status().PositionUs = GetParam().from;
  StartService();
  status().PositionUs = GetParam().to;
  service->Update();
  const QList<QDBusMessage> seen = SignalsSoFar();
  if (!GetParam().seeked) {
    // The list holds PropertiesChanged as well, so an ordinary move must cause no signal of either
    // kind.
    EXPECT_TRUE(seen.isEmpty());
    return;
  }
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].member(), "Seeked");
  EXPECT_EQ(seen[0].interface(), kPlayer);
  EXPECT_EQ(seen[0].arguments().value(0).toLongLong(), GetParam().to);
}

// PlaysOn moves exactly 1 second ahead, the largest step still taken as playing. BackOneSecond
// covers the same distance backwards and is a jump, so the direction counts and not just the size.
const JumpCase kJumps[] = {
    {"Stays", 3'000'000, 3'000'000, false},        {"PlaysOn", 3'000'000, 4'000'000, false},
    {"Forward", 3'000'000, 13'000'000, true},      {"Back", 13'000'000, 3'000'000, true},
    {"BackOneSecond", 4'000'000, 3'000'000, true},
};

// GoogleTest needs these names to be unique and made of letters and digits, so a new case's name
// must have no blanks.
INSTANTIATE_TEST_SUITE_P(Moves, MprisSeeked, testing::ValuesIn(kJumps),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
