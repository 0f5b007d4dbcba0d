-- wrk: arcade results posted by the seeded players, each thread through its own share of the
-- tickets (BOARD_TICKETS names the file, one ticket a line). BOARD_DELAY_MS paces each
-- connection as in read.lua.
local tickets = {}
local pause = tonumber(os.getenv("BOARD_DELAY_MS") or "0")
local next = 1
local counter = 0

function setup(thread)
  counter = counter + 1
  thread:set("share", counter)
end

function init(args)
  local all = {}
  for line in io.lines(os.getenv("BOARD_TICKETS")) do all[#all + 1] = line end
  local shares = tonumber(os.getenv("BOARD_THREADS") or "2")
  for i = share, #all, shares do tickets[#tickets + 1] = all[i] end
  math.randomseed(share)
end

function request()
  local ticket = tickets[next]
  next = next % #tickets + 1
  local body = string.format('{"rating":%d,"seconds":600}', math.random(0, 3500))
  return wrk.format("POST", "/v1/me/stats",
    {["Authorization"] = "Bearer " .. ticket, ["Content-Type"] = "application/json"}, body)
end

function delay()
  return pause
end
