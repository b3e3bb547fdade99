#pragma once
// Typed announcements between the game's layers. A lower layer publishes what changed as one
// plain struct per kind of event (struct CoinsChanged { int32_t coins; };); the layers above
// subscribe to the kinds they care about. Nothing travels untyped: a handler takes the struct it
// subscribed to.
//
// A subscription is a move-only handle; dropping it (or the component that holds it) ends it, so
// a destroyed listener is never called. Publishing allocates nothing. Handlers may publish, may
// subscribe (the new handler hears the next event, not the one being delivered) and may end any
// subscription, their own included, while an event is being delivered.
//
//   engine.events().Publish(CoinsChanged{save.coins()});
//   coinsHeard_ = engine.events().Subscribe<CoinsChanged>([this](const CoinsChanged& e) { ... });
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

// The handlers of one kind of event.
class ListenerListBase {
 public:
  virtual ~ListenerListBase() = default;
  virtual void Remove(uint64_t id) = 0;
};

template <class E>
class ListenerList final : public ListenerListBase {
 public:
  void Add(uint64_t id, std::function<void(const E&)> handler) {
    listeners_.push_back(std::make_unique<Entry>(Entry{id, std::move(handler), false}));
  }
  void Remove(uint64_t id) override {
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (listeners_[i]->id != id || listeners_[i]->removed) continue;
      if (depth_ > 0) {
        // A handler may be running (perhaps this one): its entry stays, marked, until delivery
        // ends.
        listeners_[i]->removed = true;
        needsCompaction_ = true;
      } else {
        listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
      }
      return;
    }
  }
  void Deliver(const E& event) {
    ++depth_;
    // Handlers added while delivering wait for the next event. Entries live on the heap, so a
    // handler that subscribes (growing the list) does not move the one that is running.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      Entry& entry = *listeners_[i];
      if (!entry.removed) entry.handler(event);
    }
    if (--depth_ == 0 && needsCompaction_) {
      std::erase_if(listeners_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
      needsCompaction_ = false;
    }
  }
  size_t size() const {
    size_t n = 0;
    for (const auto& e : listeners_) n += e->removed ? 0 : 1;
    return n;
  }

 private:
  struct Entry {
    uint64_t id;
    std::function<void(const E&)> handler;
    bool removed;
  };
  std::vector<std::unique_ptr<Entry>> listeners_;
  int depth_ = 0;
  bool needsCompaction_ = false;
};

// The channel's lists, shared with its subscriptions so that one outliving the channel ends
// harmlessly.
struct ChannelState {
  std::unordered_map<std::type_index, std::unique_ptr<ListenerListBase>> lists;
  uint64_t nextId = 1;
};

}  // namespace detail

// Ends its subscription when dropped. Default-constructed, it holds none.
class Subscription {
 public:
  Subscription() = default;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept { *this = std::move(other); }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      state_ = std::move(other.state_);
      type_ = other.type_;
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ~Subscription() { Reset(); }

  // Ends the subscription now; the handler is not called again.
  void Reset() {
    if (id_ == 0) return;
    if (auto state = state_.lock()) {
      if (auto it = state->lists.find(type_); it != state->lists.end()) it->second->Remove(id_);
    }
    state_.reset();
    id_ = 0;
  }
  bool active() const { return id_ != 0 && !state_.expired(); }

 private:
  friend class EventChannel;
  Subscription(std::weak_ptr<detail::ChannelState> state, std::type_index type, uint64_t id)
      : state_(std::move(state)), type_(type), id_(id) {}

  std::weak_ptr<detail::ChannelState> state_;
  std::type_index type_ = std::type_index(typeid(void));
  uint64_t id_ = 0;
};

class EventChannel {
 public:
  EventChannel() : state_(std::make_shared<detail::ChannelState>()) {}
  EventChannel(const EventChannel&) = delete;
  EventChannel& operator=(const EventChannel&) = delete;

  // Calls handler with every E published from now on, until the returned handle is dropped.
  template <class E>
  [[nodiscard]] Subscription Subscribe(std::function<void(const E&)> handler) {
    const uint64_t id = state_->nextId++;
    ListOf<E>(/*create=*/true)->Add(id, std::move(handler));
    return Subscription(state_, std::type_index(typeid(E)), id);
  }

  // Delivers event to every current subscriber of E, in the order they subscribed.
  template <class E>
  void Publish(const E& event) {
    if (auto* list = ListOf<E>(/*create=*/false)) list->Deliver(event);
  }

  // How many handlers hear E now.
  template <class E>
  size_t SubscriberCount() const {
    auto it = state_->lists.find(std::type_index(typeid(E)));
    return it == state_->lists.end() ? 0 : static_cast<const detail::ListenerList<E>&>(*it->second).size();
  }

 private:
  template <class E>
  detail::ListenerList<E>* ListOf(bool create) {
    const std::type_index type(typeid(E));
    auto it = state_->lists.find(type);
    if (it == state_->lists.end()) {
      if (!create) return nullptr;
      it = state_->lists.emplace(type, std::make_unique<detail::ListenerList<E>>()).first;
    }
    return static_cast<detail::ListenerList<E>*>(it->second.get());
  }

  std::shared_ptr<detail::ChannelState> state_;
};

}  // namespace engine
