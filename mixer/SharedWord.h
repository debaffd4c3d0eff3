#pragma once
// A word shared between the thread that starts and changes voices and the
// thread that renders them. Plain loads and stores (relaxed atomics: one
// aligned move each on x86), so a field can be read while another thread
// writes it without tearing; ordering between fields comes from the voice's
// track word, which is stored last with release and read with acquire.
#include <atomic>

template <typename T>
class SharedWord {
public:
    constexpr SharedWord() noexcept : m_value(T()) {}
    constexpr SharedWord(T value) noexcept : m_value(value) {}
    // Copies carry the value over (records of shared words can be reset
    // whole from a fresh one).
    SharedWord(const SharedWord& other) noexcept : m_value(T(other)) {}
    SharedWord& operator=(const SharedWord& other) noexcept { return *this = T(other); }

    operator T() const noexcept { return m_value.load(std::memory_order_relaxed); }
    SharedWord& operator=(T value) noexcept
    {
        m_value.store(value, std::memory_order_relaxed);
        return *this;
    }
    T Acquire() const noexcept { return m_value.load(std::memory_order_acquire); }
    // Sequentially consistent load and store: for hand-overs in which each
    // side stores its own word and then reads the other's.
    T LoadSeqCst() const noexcept { return m_value.load(std::memory_order_seq_cst); }
    void StoreSeqCst(T value) noexcept { m_value.store(value, std::memory_order_seq_cst); }
    void Release(T value) noexcept { m_value.store(value, std::memory_order_release); }
    // Compare-and-exchange: replaces the value only if it still is
    // `expected`; otherwise `expected` receives the value another thread
    // stored in between.
    bool CompareExchange(T& expected, T desired) noexcept
    {
        return m_value.compare_exchange_strong(expected, desired, std::memory_order_seq_cst,
                                               std::memory_order_relaxed);
    }
    // Adds to the value in one step; returns the value before.
    T FetchAdd(T amount) noexcept { return m_value.fetch_add(amount, std::memory_order_seq_cst); }

private:
    std::atomic<T> m_value;
};
