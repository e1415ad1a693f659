#include "parallel_batch.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "line_reader.h"
#include "line_solver.h"
#include "output_buffer.h"

namespace velmora::cli {

namespace {

// A block's worth of lines is a few milliseconds of solving: long enough that handing it
// over costs nothing in comparison, short enough that every thread gets its share soon.
constexpr std::size_t kLargestParallelBlock = 128 * 1024;
// The answers gathered before they are added to a block's output.
constexpr std::size_t kChunkOutputPiece = 16 * 1024;

// A line that began in an earlier block, as the reader gathered it.
struct HeldLine {
  std::string fields[kFieldsKept];
  std::uint64_t fieldCount = 0;
};

// A line of the wrong shape: its diagnostic goes out once the output before it has.
struct ShapeNote {
  std::size_t outputEnd;  // the end of its error line in the chunk's output
  std::uint64_t line;     // its number, from 1 in the chunk
  std::string found;
};

// One block of input and, once solved, its answers.
struct Chunk {
  std::unique_ptr<char[]> block;
  std::optional<HeldLine> first;  // comes before the lines of the block
  const char* begin = nullptr;    // whole lines, each with its line feed
  const char* end = nullptr;

  std::string output;
  std::vector<ShapeNote> shapes;
  std::uint64_t lineCount = 0;
  bool anyFault = false;
  bool solved = false;
};

class AppendToString final : public ByteSink {
 public:
  explicit AppendToString(std::string& text) : text_(text) {}
  bool Write(const char* data, std::size_t size) override {
    text_.append(data, size);
    return true;
  }
  int Error() const override { return 0; }

 private:
  std::string& text_;
};

class ShapeNotes final : public ShapeReport {
 public:
  ShapeNotes(OutputBuffer& buffer, Chunk& chunk) : buffer_(buffer), chunk_(chunk) {}
  void Report(std::uint64_t lineNumber, const std::string& found) override {
    buffer_.Flush();
    chunk_.shapes.push_back({chunk_.output.size(), lineNumber, found});
  }

 private:
  OutputBuffer& buffer_;
  Chunk& chunk_;
};

void SolveChunk(Chunk& chunk, NumberOptions numbers) {
  chunk.output.reserve(2 * static_cast<std::size_t>(chunk.end - chunk.begin) + 64);
  AppendToString sink(chunk.output);
  OutputBuffer buffer(sink, kChunkOutputPiece);
  ShapeNotes shapes(buffer, chunk);
  LineSolver solver(buffer, shapes, numbers);
  Line line;
  if (chunk.first) {
    line.number = 1;
    line.fieldCount = chunk.first->fieldCount;
    for (std::size_t i = 0; i < kFieldsKept; ++i) line.fields[i] = chunk.first->fields[i];
    solver.OnLine(line);
  }
  FieldSplitter splitter;
  SplitLines(splitter, chunk.begin, chunk.end, line, solver);
  buffer.Flush();
  chunk.lineCount = line.number;
  chunk.anyFault = solver.AnyFault();
}

HeldLine Hold(FieldSplitter& splitter) {
  Line line;
  splitter.Finish(line);
  HeldLine held;
  held.fieldCount = line.fieldCount;
  for (std::size_t i = 0; i < kFieldsKept; ++i) held.fields[i] = std::string(line.fields[i]);
  return held;
}

// The threads that solve chunks and the one that writes them, in the order submitted.
class Pipeline {
 public:
  Pipeline(ByteSink& output, ByteSink& diagnostics, std::string_view inputName, unsigned jobs, std::size_t blockSize,
           NumberOptions numbers)
      : output_(output),
        diagnostics_(diagnostics),
        inputName_(inputName),
        blockSize_(blockSize),
        numbers_(numbers),
        mostInFlight_(2 * static_cast<std::size_t>(jobs) + 2) {
    try {
      for (unsigned i = 0; i < jobs; ++i) workers_.emplace_back([this] { Solve(); });
      writer_ = std::thread([this] { Write(); });
    } catch (...) {
      Close();  // the threads started so far, which the system may refuse more of
      throw;
    }
  }
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;
  ~Pipeline() { Close(); }

  // A chunk to read into: one written before, with its room, or a new one.
  std::unique_ptr<Chunk> TakeChunk() {
    std::lock_guard lock(mutex_);
    if (freeChunks_.empty()) {
      auto chunk = std::make_unique<Chunk>();
      chunk->block = std::make_unique_for_overwrite<char[]>(blockSize_);
      return chunk;
    }
    std::unique_ptr<Chunk> chunk = std::move(freeChunks_.back());
    freeChunks_.pop_back();
    return chunk;
  }
  void GiveBack(std::unique_ptr<Chunk> chunk) {
    chunk->first.reset();
    chunk->begin = chunk->end = nullptr;
    chunk->output.clear();
    chunk->shapes.clear();
    chunk->lineCount = 0;
    chunk->anyFault = chunk->solved = false;
    std::lock_guard lock(mutex_);
    freeChunks_.push_back(std::move(chunk));
  }

  // Waits while as many chunks as may be are on their way.
  void Submit(std::unique_ptr<Chunk> chunk) {
    std::unique_lock lock(mutex_);
    written_.wait(lock, [this] { return inFlight_.size() < mostInFlight_; });
    work_.push_back(chunk.get());
    inFlight_.push_back(std::move(chunk));
    workReady_.notify_one();
  }

  // Waits until every chunk submitted has been written.
  void Drain() {
    std::unique_lock lock(mutex_);
    written_.wait(lock, [this] { return inFlight_.empty(); });
  }

  bool WriteFailed() {
    std::lock_guard lock(mutex_);
    return writeFailed_;
  }
  // Whether nothing more will be written: the output failed, or a thread did.
  bool Stopped() {
    std::lock_guard lock(mutex_);
    return writeFailed_ || failure_;
  }
  bool AnyFault() {
    std::lock_guard lock(mutex_);
    return anyFault_;
  }

  // Writes what was submitted and ends the threads; a failure of one of them is raised
  // here.
  void Finish() {
    Close();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void Close() {
    {
      std::lock_guard lock(mutex_);
      if (closing_) return;
      closing_ = true;
    }
    workReady_.notify_all();
    solved_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    if (writer_.joinable()) writer_.join();
  }

  void Solve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      workReady_.wait(lock, [this] { return !work_.empty() || closing_; });
      if (work_.empty()) return;
      Chunk* chunk = work_.front();
      work_.pop_front();
      const bool skip = writeFailed_ || failure_;
      lock.unlock();
      std::exception_ptr failure;
      if (!skip) {
        try {
          SolveChunk(*chunk, numbers_);
        } catch (...) {
          failure = std::current_exception();
        }
      }
      lock.lock();
      if (failure && !failure_) failure_ = failure;
      chunk->solved = true;
      solved_.notify_all();
    }
  }

  void Write() {
    std::uint64_t linesBefore = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      solved_.wait(lock, [this] { return (!inFlight_.empty() && inFlight_.front()->solved) || (closing_ && inFlight_.empty()); });
      if (inFlight_.empty()) return;
      Chunk& chunk = *inFlight_.front();
      bool failed = writeFailed_ || failure_;
      lock.unlock();
      if (!failed) failed = !WriteChunk(chunk, linesBefore);
      linesBefore += chunk.lineCount;
      lock.lock();
      writeFailed_ = writeFailed_ || (failed && !failure_);
      anyFault_ = anyFault_ || chunk.anyFault;
      std::unique_ptr<Chunk> done = std::move(inFlight_.front());
      inFlight_.pop_front();
      written_.notify_all();
      lock.unlock();
      GiveBack(std::move(done));
      lock.lock();
    }
  }

  bool WriteChunk(const Chunk& chunk, std::uint64_t linesBefore) {
    std::size_t from = 0;
    for (const ShapeNote& shape : chunk.shapes) {
      if (shape.outputEnd > from && !output_.Write(chunk.output.data() + from, shape.outputEnd - from)) return false;
      from = shape.outputEnd;
      const std::string diagnostic = ShapeDiagnostic(inputName_, linesBefore + shape.line, shape.found);
      diagnostics_.Write(diagnostic.data(), diagnostic.size());
    }
    return chunk.output.size() == from || output_.Write(chunk.output.data() + from, chunk.output.size() - from);
  }

  ByteSink& output_;
  ByteSink& diagnostics_;
  std::string_view inputName_;
  const std::size_t blockSize_;
  const NumberOptions numbers_;
  // Two blocks a worker, and one each for the reader and the writer: every worker finds its
  // next block ready, and the memory stays bounded however fast the input comes.
  const std::size_t mostInFlight_;

  std::mutex mutex_;
  std::condition_variable workReady_, solved_, written_;
  std::deque<Chunk*> work_;                       // submitted, not yet taken by a worker
  std::deque<std::unique_ptr<Chunk>> inFlight_;   // submitted, not yet written, in order
  std::vector<std::unique_ptr<Chunk>> freeChunks_;  // written, to be read into again
  bool closing_ = false;
  bool writeFailed_ = false;
  bool anyFault_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> workers_;
  std::thread writer_;
};

}  // namespace

BatchOutcome SolveLinesInParallel(ByteSource& input, ByteSink& output, ByteSink& diagnostics,
                                  std::string_view inputName, const BatchSettings& settings) {
  const std::size_t blockSize = std::min(settings.InputBlock, kLargestParallelBlock);
  Pipeline pipeline(output, diagnostics, inputName, settings.Jobs, blockSize, settings.Numbers);
  FieldSplitter held;  // the line that goes on past the last block read
  bool readError = false;
  while (!pipeline.Stopped()) {
    if (!input.ReadyToRead()) pipeline.Drain();
    std::unique_ptr<Chunk> chunk = pipeline.TakeChunk();
    const std::ptrdiff_t got = input.Read(chunk->block.get(), blockSize);
    if (got <= 0) {
      readError = got < 0;
      // A last line without its line feed is a line all the same.
      if (!readError && !held.Empty()) {
        chunk->first = Hold(held);
        pipeline.Submit(std::move(chunk));
      }
      break;
    }
    const std::string_view bytes(chunk->block.get(), static_cast<std::size_t>(got));
    const std::size_t lastFeed = bytes.rfind('\n');
    if (lastFeed == std::string_view::npos) {
      held.Take(bytes.data(), bytes.data() + bytes.size());
      held.Keep();
      pipeline.GiveBack(std::move(chunk));
      continue;
    }
    const char* begin = bytes.data();
    const char* const linesEnd = begin + lastFeed + 1;
    if (!held.Empty()) {
      begin = held.Take(begin, linesEnd) + 1;
      chunk->first = Hold(held);
      held.Start();
    }
    chunk->begin = begin;
    chunk->end = linesEnd;
    held.Take(linesEnd, bytes.data() + bytes.size());
    held.Keep();
    pipeline.Submit(std::move(chunk));
  }
  pipeline.Finish();
  if (pipeline.WriteFailed()) return BatchOutcome::WriteError;
  if (readError) return BatchOutcome::ReadError;
  return pipeline.AnyFault() ? BatchOutcome::SomeFaulted : BatchOutcome::EverySolved;
}

}  // namespace velmora::cli
