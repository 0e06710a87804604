/*
 * Takes a worker's read result out of its future once and keeps it in m_Result, so the poll and
 * both accessors can be called repeatedly and in any order.
 */
#include "engine/resources/TextRequest.h"

#include <chrono>

namespace engine {

TextRequest::TextRequest(std::string path, std::future<Result> pending, bool completeAtFirstPoll)
    : m_Path(std::move(path)), m_Pending(std::move(pending)), m_CompleteAtFirstPoll(completeAtFirstPoll) {}

bool TextRequest::IsDone() {
  if (m_Result) return true;
  if (!m_CompleteAtFirstPoll && m_Pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  Finish();
  return true;
}

void TextRequest::Finish() {
  // A future gives up its value only once; a second get would be invalid.
  if (!m_Result) m_Result = m_Pending.get();
}

const std::string* TextRequest::Text() {
  Finish();
  return m_Result->text ? &*m_Result->text : nullptr;
}

const std::string& TextRequest::Error() {
  Finish();
  return m_Result->error;
}

}  // namespace engine
