#pragma once
// The longest the data server keeps a request waiting for other clients' writes (a row that another save
// holds, or on SQLite the turn to write) before it refuses the request in the system's words
// ("其他用户正在修改同样的数据..."), the session kept. A client waits longer than this for an answer
// (socketconnection.h), so that the refusal reaches it: a client whose wait ended with the server's gave
// the request up at the same moment, as one whose answer was lost, at a coin toss against the answer.

namespace Platform::Wire {

inline constexpr int kLongestWriterWaitMs = 30000;

} // namespace Platform::Wire
