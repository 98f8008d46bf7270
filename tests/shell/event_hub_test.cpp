// Tests of back-end events to the pages: one queue per open Server-Sent-Events stream and the hub
// that fans each event out to all of them, independent of how the server writes the streams.
#include "shell/event_hub.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace kovra::shell {
namespace {

using namespace std::chrono_literals;

TEST(EventHub, ListenResolvesOnceTheStreamIsRegistered) {
  EventHub hub;
  EXPECT_FALSE(hub.listen("kovra-x", "s1", 20ms)) << "no stream yet";
  std::thread later([&] {
    std::this_thread::sleep_for(50ms);
    hub.open_stream("s1");
  });
  auto id = hub.listen("kovra-x", "s1", 2s);
  later.join();
  ASSERT_TRUE(id);
}

TEST(EventHub, TheOpeningBlockComesBeforeAnEventOfAWaitingListener) {
  EventHub hub;
  std::thread page([&] {
    // Emits the moment its listen resolves, as a fast page can.
    if (hub.listen("kovra-x", "s1", 2s)) hub.emit("kovra-x", {{"n", 1}});
  });
  std::this_thread::sleep_for(20ms);
  auto s = hub.open_stream("s1", "event: kovra-stream-open\ndata: {}\n\n");
  page.join();
  EXPECT_EQ(s->next(10ms), "event: kovra-stream-open\ndata: {}\n\n");
  EXPECT_EQ(s->next(10ms), "event: kovra-x\ndata: {\"n\":1}\n\n");
}

TEST(EventHub, EachListeningStreamGetsTheEventOnce) {
  EventHub hub;
  auto a = hub.open_stream("a");
  auto b = hub.open_stream("b");
  ASSERT_TRUE(hub.listen("kovra-task-progress", "a", 1s));
  ASSERT_TRUE(hub.listen("kovra-task-progress", "a", 1s));
  const auto other = hub.listen("kovra-other", "b", 1s);
  hub.emit("kovra-task-progress", {{"p", 1}});
  EXPECT_EQ(a->next(10ms), "event: kovra-task-progress\ndata: {\"p\":1}\n\n");
  EXPECT_EQ(a->next(10ms), std::nullopt);
  EXPECT_EQ(b->next(10ms), std::nullopt);
  hub.unlisten(*other);
  hub.emit("kovra-other", nullptr);
  EXPECT_EQ(b->next(10ms), std::nullopt);
}

TEST(EventHub, ListenersSurviveAReconnectOfTheStream) {
  EventHub hub;
  auto first = hub.open_stream("s");
  ASSERT_TRUE(hub.listen("e", "s", 1s));
  auto second = hub.open_stream("s");
  EXPECT_TRUE(first->closed());
  hub.close_stream(first);  // the old connection ending does not remove the new one
  hub.emit("e", 1);
  EXPECT_EQ(second->next(10ms), "event: e\ndata: 1\n\n");
}

TEST(EventHub, NamesThatCouldBreakTheFramingAreNotDelivered) {
  EventHub hub;
  auto s = hub.open_stream("s");
  ASSERT_TRUE(hub.listen("a", "s", 1s));
  hub.emit("a\ndata: forged", 1);
  hub.emit("a", 2);
  EXPECT_EQ(s->next(10ms), "event: a\ndata: 2\n\n");
}

TEST(EventHub, ShutdownEndsStreams) {
  EventHub hub;
  auto s = hub.open_stream("s");
  hub.shutdown();
  EXPECT_TRUE(s->closed());
  EXPECT_FALSE(hub.listen("e", "s", 10ms));
}

TEST(EventNames, AllowedCharacters) {
  EXPECT_TRUE(is_valid_event_name("kovra-sidecar-status"));
  EXPECT_TRUE(is_valid_event_name("a/b:c_d"));
  EXPECT_FALSE(is_valid_event_name(""));
  EXPECT_FALSE(is_valid_event_name("a b"));
  EXPECT_FALSE(is_valid_event_name("a\nevent: x"));
  EXPECT_TRUE(is_valid_stream_id("Ab_-9"));
  EXPECT_FALSE(is_valid_stream_id(std::string(65, 'a')));
  EXPECT_FALSE(is_valid_stream_id("a/b"));
}

}  // namespace
}  // namespace kovra::shell
