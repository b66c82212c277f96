-- The securities the stock-pool engine finds by report code and market.
select vc_report_code, c_market_no, vc_inter_code, c_stock_type from tstockinfo order by vc_inter_code
