/*
 * Spreads the making of text blocks over threads while the calling thread takes them in index
 * order. Workers loop on claim() and made(), the caller on next() and taken(), and they meet in
 * one Blocks object with one mutex and one condition variable. claim() waits while too many blocks
 * are claimed but not taken, so taken() is what lets the workers go on. A problem from either side
 * ends the waits of both.
 */
#include "core/results/orderedblocks.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// What the workers and the taker share, under its mutex.
class Blocks {
  public:
    // With 3 workers m_ahead is 6, so at most 6 blocks are claimed and not yet taken.
    Blocks(std::size_t count, int workers) : m_made(count), m_ahead(2 * std::size_t(workers)) {}

    // The next block for a worker to make, with a spare text to make it in;
    // none when all are made or the work stopped.
    std::optional<std::size_t> claim(std::string& text) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return ended() || m_claimed < m_taken + m_ahead; });
        if (ended())
            return std::nullopt;
        if (!m_spare.empty()) {
            text = std::move(m_spare.back());
            m_spare.pop_back();
        }
        // make() appends, so the text must start empty, whether it is a spare or was moved from in
        // made().
        text.clear();
        return m_claimed++;
    }

    void made(std::size_t index, std::string& text, std::optional<QString> problem) {
        {
            const std::lock_guard lock(m_mutex);
            if (problem)
                stop(std::move(*problem));
            else
                m_made[index] = std::move(text);
        }
        // Workers and the caller wait on the same condition for different things, so waking just
        // one thread could wake the wrong one.
        m_changed.notify_all();
    }

    // Block `index`'s text once it is made; none when the work stopped.
    std::optional<std::string> next(std::size_t index) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_problem || m_made[index]; });
        if (m_problem)
            return std::nullopt;
        std::optional<std::string> text = std::move(m_made[index]);
        // Moving the text out leaves the optional engaged; reset() marks the block as gone.
        m_made[index].reset();
        return text;
    }

    void taken(std::string& text, std::optional<QString> problem) {
        {
            const std::lock_guard lock(m_mutex);
            ++m_taken;
            m_spare.push_back(std::move(text));
            if (problem)
                stop(std::move(*problem));
        }
        m_changed.notify_all();
    }

    std::optional<QString> problem() {
        const std::lock_guard lock(m_mutex);
        return m_problem;
    }

  private:
    // Counts claimed blocks, not made ones: a worker can leave while others still make theirs.
    bool ended() const { return m_problem || m_claimed == m_made.size(); }
    void stop(QString problem) {
        // Runs with the mutex held by the caller, and keeps the first problem when more follow.
        if (!m_problem)
            m_problem = std::move(problem);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::optional<std::string>> m_made; // by index, until taken
    std::vector<std::string> m_spare;               // taken texts, kept for their room
    const std::size_t m_ahead;
    std::size_t m_claimed = 0;
    std::size_t m_taken = 0;
    std::optional<QString> m_problem;
};

} // namespace

std::optional<QString>
makeBlocksInOrder(std::size_t count, int workers,
                  const std::function<std::unique_ptr<BlockMaker>()>& start,
                  const std::function<std::optional<QString>(const std::string&)>& take) {
    Blocks blocks(count, workers);
    std::vector<std::jthread> threads;
    for (int i = 0; i < workers; ++i)
        threads.emplace_back([&] {
            const std::unique_ptr<BlockMaker> maker = start();
            std::string text;
            // made() takes `text` by reference, and its arguments are evaluated before it runs, so
            // it moves the text that make() has filled.
            while (const std::optional<std::size_t> index = blocks.claim(text))
                blocks.made(*index, text, maker->make(*index, text));
        });
    for (std::size_t index = 0; index < count; ++index) {
        std::optional<std::string> text = blocks.next(index);
        if (!text)
            break;
        blocks.taken(*text, take(*text));
    }
    // By now every block is claimed or a problem is set, so no worker stays waiting in claim().
    threads.clear(); // joins them
    return blocks.problem();
}
