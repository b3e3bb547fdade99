// The typed event channel: delivery order, ending a subscription (by the handle, by a handler
// during delivery, after the channel is gone), publishing and subscribing from inside a handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventChannel.h"

namespace {

// The type itself picks the subscribers: Subscribe and Publish are both given CoinsChanged or
// RankReached, so an event needs no name or number of its own.
struct CoinsChanged {
  int coins;
};
struct RankReached {
  std::string rank;
};

TEST(EventChannel, DeliversEachKindOnlyToItsSubscribersInSubscriptionOrder) {
  engine::EventChannel channel;
  std::vector<std::string> heard;
  // The handle is kept in a named variable because a subscription lives no longer than its handle;
  // dropped here, nothing would be heard below.
  auto a = channel.Subscribe<CoinsChanged>(
      [&](const CoinsChanged& e) { heard.push_back("a" + std::to_string(e.coins)); });
  auto b = channel.Subscribe<CoinsChanged>(
      [&](const CoinsChanged& e) { heard.push_back("b" + std::to_string(e.coins)); });
  auto r = channel.Subscribe<RankReached>([&](const RankReached& e) { heard.push_back("r" + e.rank); });

  channel.Publish(CoinsChanged{7});
  channel.Publish(RankReached{"x"});

  EXPECT_EQ(heard, (std::vector<std::string>{"a7", "b7", "rx"}));
  EXPECT_EQ(channel.SubscriberCount<CoinsChanged>(), 2u);
}

TEST(EventChannel, ADroppedOrResetHandleIsNeverCalledAgain) {
  engine::EventChannel channel;
  int calls = 0;
  {
    auto scoped = channel.Subscribe<CoinsChanged>([&](const CoinsChanged&) { ++calls; });
    channel.Publish(CoinsChanged{1});
  }
  channel.Publish(CoinsChanged{2});
  EXPECT_EQ(calls, 1);

  auto held = channel.Subscribe<CoinsChanged>([&](const CoinsChanged&) { ++calls; });
  auto moved = std::move(held);
  // A move hands the subscription over and leaves the source inactive. Event 3 is therefore heard
  // once, not twice, and event 4 comes after Reset, so the count goes from 1 to 2 and stays there.
  EXPECT_FALSE(held.active());
  EXPECT_TRUE(moved.active());
  channel.Publish(CoinsChanged{3});
  moved.Reset();
  channel.Publish(CoinsChanged{4});
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(channel.SubscriberCount<CoinsChanged>(), 0u);
}

TEST(EventChannel, HandlersMayEndSubscriptionsAndSubscribeWhileDelivering) {
  engine::EventChannel channel;
  std::vector<std::string> heard;
  // Declared ahead of the handlers, which capture them by reference, and after the channel, so
  // they are destroyed before it.
  engine::Subscription first, second, late;
  first = channel.Subscribe<CoinsChanged>([&](const CoinsChanged&) {
    heard.push_back("first");
    first.Reset();   // its own subscription, while it runs
    second.Reset();  // a later one, not yet called in this delivery
    late = channel.Subscribe<CoinsChanged>([&](const CoinsChanged&) { heard.push_back("late"); });
  });
  second = channel.Subscribe<CoinsChanged>([&](const CoinsChanged&) { heard.push_back("second"); });

  channel.Publish(CoinsChanged{1});
  // A subscription made during a delivery waits for the next event: "late" hears event 2 but not
  // event 1.
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  channel.Publish(CoinsChanged{2});
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
}

TEST(EventChannel, AHandlerMayPublishAnotherEvent) {
  engine::EventChannel channel;
  std::vector<std::string> heard;
  auto coins = channel.Subscribe<CoinsChanged>([&](const CoinsChanged& e) {
    heard.push_back("coins");
    if (e.coins > 100) channel.Publish(RankReached{"sergeant"});
  });
  auto rank = channel.Subscribe<RankReached>([&](const RankReached& e) { heard.push_back(e.rank); });
  channel.Publish(CoinsChanged{150});
  // 150 is over 100, so RankReached is published from inside the handler, and it has been
  // delivered by the time the outer Publish returns.
  EXPECT_EQ(heard, (std::vector<std::string>{"coins", "sergeant"}));
}

TEST(EventChannel, ASubscriptionOutlivingItsChannelEndsHarmlessly) {
  engine::Subscription survivor;
  {
    engine::EventChannel channel;
    survivor = channel.Subscribe<CoinsChanged>([](const CoinsChanged&) {});
    EXPECT_TRUE(survivor.active());
  }
  // The channel died with the block, and the handle has to know it: active() turns false, and the
  // Reset below has nothing left to end.
  EXPECT_FALSE(survivor.active());
  survivor.Reset();
}

}  // namespace
