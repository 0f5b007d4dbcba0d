-- wrk: sessions opened by the seeded players (ids load0000000000 up, one shared secret).
local counter = 0
local n = 0

function setup(thread)
  counter = counter + 1
  thread:set("share", counter)
end

function init(args)
  n = share * 1000000
end

function request()
  n = n + 1
  local body = string.format(
    '{"id":"load%010d","secret":"load-test-secret-load-test-secret"}', n % 100000)
  return wrk.format("POST", "/v1/sessions", {["Content-Type"] = "application/json"}, body)
end
