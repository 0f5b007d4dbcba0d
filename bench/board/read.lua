-- wrk: the top 50 of the board, as the game's leaderboard screen asks for it. BOARD_DELAY_MS
-- paces each connection (a pause after every answer); unset, it asks as fast as it can.
wrk.method = "GET"
wrk.path = "/v1/leaderboard?stat=rating&start=0&max=50"
local pause = tonumber(os.getenv("BOARD_DELAY_MS") or "0")

function delay()
  return pause
end
