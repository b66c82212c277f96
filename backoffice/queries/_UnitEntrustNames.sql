-- What the entrust query window shows beside the entrust rows tent (included after "tent.*"):
-- dealt amount and average price, the names of the trader, account, unit and status, and the
-- columns the window fills itself.
, tent.l_deal_amount l_busin_amount,
  case when tent.l_deal_amount > 0 then tent.en_deal_balance / tent.l_deal_amount else 0 end en_deal_avg_price,
  nvl((select s.vc_stock_name from tstockinfo s where s.vc_inter_code = tent.vc_inter_code order by s.l_date desc limit 1), '') vc_stock_name,
  nvl((select s.vc_currency_no from tstockinfo s where s.vc_inter_code = tent.vc_inter_code order by s.l_date desc limit 1), 'CNY') vc_trade_currency_no,
  nvl((select e.vc_direction_name from tentrustdirection e where e.c_entrust_direction = tent.c_entrust_direction), '') vc_entrustdir_name,
  nvl((select o.vc_operator_name from toperator o where o.l_operator_no = tent.l_operator_no), '') vc_operator_name,
  nvl((select f.vc_fund_name from tfundinfo f where f.l_fund_id = tent.l_fund_id), '') vc_fund_name,
  nvl((select a.vc_asset_name from tasset a where a.l_asset_id = tent.l_asset_id), '') vc_asset_name,
  case tent.c_entrust_status when '1' then '未报' when '2' then '待报' when '3' then '正报' when '4' then '已报'
       when '5' then '废单' when '6' then '部成' when '7' then '已成' when '8' then '部撤' when '9' then '已撤'
       when 'a' then '待撤' else tent.c_entrust_status end c_entrust_status_name,
  2 l_layer_num, 0 b_insert, '' vc_layer_caption, '' vc_identify_field
