-- A futures contract's last, bid 1 and ask 1 prices: the quote feed's while it runs, else the
-- contract's last price of the day.
select s.vc_inter_code,
       coalesce(sf_hq_price(s.c_market_no, s.vc_report_code, 'last'), s.en_last_price, 0) en_last_price,
       coalesce(sf_hq_price(s.c_market_no, s.vc_report_code, 'bid1'), 0) en_buy_price1,
       coalesce(sf_hq_price(s.c_market_no, s.vc_report_code, 'ask1'), 0) en_sale_price1
  from tstockinfo s join tfuturesinfo f on f.vc_inter_code = s.vc_inter_code
 where s.vc_inter_code = :vc_inter_code
