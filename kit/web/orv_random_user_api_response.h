#pragma once
// The answer of the random-user web service, read by member name; every other field of the
// answer is ignored. The smallest answer taken: {"results": [{"picture": {"large": "https://..."}}]}.
//
//   auto response = engine::FromRecordJson<OrvRandomUserApiResponse>(text);  // throws on bad JSON

#include <optional>
#include <string>
#include <vector>

#include "engine/data/record.h"

struct OrvRandomUserPicture {
  std::string large;  // the address of the large portrait
  static void Reflect(engine::RecordBuilder<OrvRandomUserPicture>& r) {
    r.Field("large", &OrvRandomUserPicture::large);
  }
};

struct OrvRandomUser {
  std::optional<OrvRandomUserPicture> picture;  // empty when the answer has none (or null)
  static void Reflect(engine::RecordBuilder<OrvRandomUser>& r) { r.Field("picture", &OrvRandomUser::picture); }
};

struct OrvRandomUserApiResponse {
  std::vector<OrvRandomUser> results;
  static void Reflect(engine::RecordBuilder<OrvRandomUserApiResponse>& r) {
    r.Field("results", &OrvRandomUserApiResponse::results);
  }
};
