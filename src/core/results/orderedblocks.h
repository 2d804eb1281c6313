#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Makes blocks of text, one at a time, on the thread of the worker that owns it.
class BlockMaker {
  public:
    virtual ~BlockMaker() = default;
    // Appends block `index`'s text to `text`; the reason when it cannot.
    virtual std::optional<QString> make(std::size_t index, std::string& text) = 0;
};

// Makes blocks 0 to count - 1 on `workers` threads, each with a maker of its
// own made by `start` on its thread, and hands each block's text to `take` on
// the calling thread in the blocks' order. The workers run a few blocks ahead
// at most, so the text never piles up. Stops at the first reason of a maker
// or of `take`, and returns it.
std::optional<QString>
makeBlocksInOrder(std::size_t count, int workers,
                  const std::function<std::unique_ptr<BlockMaker>()>& start,
                  const std::function<std::optional<QString>(const std::string&)>& take);
